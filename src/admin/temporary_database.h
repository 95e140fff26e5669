#pragma once
// The temporary database `morvantistemp`: one per server, shared by every
// client and account set, rebuilt by the backup, the upload of the restore
// and the business period close. The backup file is the temporary database
// written by db::write_backup; the upload restores a file into it.
#include <memory>
#include <string>
#include <vector>

#include "platform/db/backup_file.h"
#include "platform/db/connection.h"
#include "platform/db/server.h"

namespace morvantis::admin {

inline constexpr const char* kTemporaryDatabaseName = "morvantistemp";

// Where a backup came from: the one row of the temporary database's
// `backupsource`.
struct BackupSource {
    std::string account_set;
    std::string file;
};

// The table groups marked in `backuptable` (xuanz), trimmed, in `id` order.
std::vector<std::string> marked_backup_groups(db::Connection& account);

// Drops the temporary database when it exists and creates it empty with its
// metadata tables (`backuptable`, `gridoption`, `backupsource`); returns a
// connection to it. Throws db::DbError when another client uses it. The
// caller holds the server-wide operation lock (server_operation_lock.h).
std::unique_ptr<db::Connection> recreate_temporary_database(db::Server& server);

// Copies into the freshly recreated temporary database the account set's
// `backuptable` and `gridoption` and every table of each group named, tables
// re-created from their metadata and filled with every row, `ID`s kept; then
// writes the `backupsource` row. Every copied table's row count is checked;
// a mismatch or failure throws and the temporary database is not a backup.
void fill_temporary_database(db::Connection& account, db::Connection& temporary,
                             const std::vector<std::string>& groups, const BackupSource& source,
                             const db::ProgressFn& progress = {});

}  // namespace morvantis::admin
