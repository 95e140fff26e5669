#include "admin/partial_backup.h"

#include <stdexcept>

namespace morvantis::admin {

// Placeholders until the backup lands.
BackupFileCheck check_backup_file(db::Connection&, const std::string&) { return {}; }

long long write_partial_backup(db::Server&, db::Connection&, const PartialBackupRequest&, const db::ProgressFn&) {
    throw std::logic_error("write_partial_backup: not built yet");
}

}  // namespace morvantis::admin
