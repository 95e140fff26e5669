#include "admin/temporary_database.h"

#include <stdexcept>

namespace morvantis::admin {

// Placeholders until the temporary database lands.
std::vector<std::string> marked_backup_groups(db::Connection&) { return {}; }

std::unique_ptr<db::Connection> recreate_temporary_database(db::Server&) {
    throw std::logic_error("recreate_temporary_database: not built yet");
}

void fill_temporary_database(db::Connection&, db::Connection&, const std::vector<std::string>&, const BackupSource&,
                             const db::ProgressFn&) {
    throw std::logic_error("fill_temporary_database: not built yet");
}

}  // namespace morvantis::admin
