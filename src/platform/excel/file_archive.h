#pragma once
// Packs one file into a zip archive of its own, for the backups that are
// kept beside their archive.
#include <string>

namespace morvantis::excel {

// Writes `archive` (replacing one that exists) holding the file `source`
// under its bare file name, deflated. libzip writes the archive under a
// temporary name and renames it when complete, so a failure leaves no
// half-written archive. Throws WorkbookError naming the file on failure.
void pack_file_into_zip(const std::string& source, const std::string& archive);

}  // namespace morvantis::excel
