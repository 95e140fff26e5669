#pragma once
// The temporary database `morvantistemp`: one per server, shared by every
// client and account set, rebuilt by the backup, the upload of the restore
// and the business period close. The backup file is the temporary database
// written by db::write_backup; the upload restores a file into it.
//
// Lock: every caller holds the server-wide operation lock
// (server_operation_lock.h), so no two clients rebuild it at once.
// Transactions: the account set is only read; each table group is created
// and filled on the temporary database in one transaction of the group.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

// The table groups marked in `backuptable` (xuanz), trimmed, in `id` order;
// rows without a group are passed over.
std::vector<std::string> marked_backup_groups(db::Connection& account);

// Drops what killed restores left (db::drop_abandoned_work_databases), then
// drops the temporary database when it exists and creates it empty with its
// metadata tables (`backuptable`, `gridoption`, `backupsource`); returns a
// connection to it. Throws db::DbError(InUse) when another client uses it.
// `name` is the temporary database's name (tests give one of their own).
std::unique_ptr<db::Connection> recreate_temporary_database(db::Server& server,
                                                            std::string_view name = kTemporaryDatabaseName);

// Copies into the freshly recreated temporary database the account set's
// `backuptable` and `gridoption` and every table of each group named, tables
// re-created from their metadata and filled with every row, `ID`s kept; then
// writes the `backupsource` row. The copy's `backuptable` marks exactly the
// groups named, so a restore from it brings back what was saved. Every copied
// table's row count is checked; a mismatch or failure throws and the
// temporary database is not a backup. Progress: one step for the metadata,
// one for each group.
void fill_temporary_database(db::Connection& account, db::Connection& temporary,
                             const std::vector<std::string>& groups, const BackupSource& source,
                             const db::ProgressFn& progress = {});

// The `backupsource` row of a temporary database, or nullopt when it has
// none (a database that no backup made).
std::optional<BackupSource> read_backup_source(db::Connection& temporary);

// The tables of a group that hold rows (line layouts left out), as the
// group's `gridoption` rows on `metadata` name them.
std::vector<std::string> group_tables(db::Connection& metadata, std::string_view group);

}  // namespace morvantis::admin
