#pragma once
// The names the template's scripts and the backup file spell bare.
#include <string_view>

namespace morvantis::db {

// A plain name (ASCII letters, digits, underscores, not starting with a
// digit) where non-ASCII characters count as letters: a Chinese table or
// column name such as 毛利表 or M类别.
bool is_schema_name(std::string_view text);

}  // namespace morvantis::db
