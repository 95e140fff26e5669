#pragma once
// The two steps of the restore: the upload puts a backup file into the
// temporary database, the restore copies the groups marked there into the
// account set.
//
// Lock: each step takes the server-wide operation lock for its whole run
// (server_operation_lock.h), and is refused with ServerOperationBusy,
// having touched nothing, while another client holds it. The caller asks
// first; nothing is asked here. Transactions: the upload checks the whole file before it touches the
// temporary database, loads it into a database of its own and only then lets
// that one replace the temporary database (db::restore_database): a damaged
// file or a failed load leaves the backup uploaded before. The restore runs in one
// transaction on the account set: a failure leaves every table as it was.
// Refusals (typed, before any write): no file named, no temporary database
// or none holding a backup.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "admin/server_operation_lock.h"
#include "admin/temporary_database.h"
#include "platform/db/backup_file.h"
#include "platform/db/connection.h"
#include "platform/db/server.h"

namespace morvantis::admin {

inline constexpr const char* kRestoreNoFileMessage = "请输入需要恢复的文件名称";
inline constexpr const char* kRestoreNotUploadedMessage = "数据没有解包,请先按【上传】按纽.";
inline constexpr const char* kRestoreNotBackupMessage = "所选文件不是数据备份文件。";

struct UploadOutcome {
    std::optional<std::string> refusal;
    BackupSource source;  // whose backup the temporary database now holds
};

// Checks the file, then replaces the temporary database by the backup it
// holds. An unreadable or damaged file throws db::DbError before the
// temporary database is touched; a file that is no backup of this system is
// refused. Progress: thousandths of the file (db::restore_database).
UploadOutcome upload_backup(db::Server& server, const std::string& file,
                            std::string_view temporary_name = kTemporaryDatabaseName,
                            const db::ProgressFn& progress = {},
                            std::string_view lock_name = kServerOperationLockName);

// The backup the temporary database holds, or the refusal
// kRestoreNotUploadedMessage when there is none.
struct RestoreSource {
    std::optional<std::string> refusal;
    BackupSource source;
};
RestoreSource find_restore_source(db::Server& server, std::string_view temporary_name = kTemporaryDatabaseName);

struct RestoreOptions {
    bool rebuild_structure = true;  // "恢复数据结构": tables and their gridoption rows as in the backup
    bool overwrite = false;         // "覆盖式恢复": empty the tables first; otherwise the rows are appended
};

// Hears the restore's steps: `done` of `groups` restored so far (0 before
// the first).
using RestoreProgressFn = std::function<void(int done, const std::vector<std::string>& groups)>;

// Copies every group marked in the temporary database's `backuptable` into
// the account set, as `options` say, in one transaction, reading the
// temporary database on a connection of its own under the lock. Tables
// that are new or emptied keep the backup's `ID`s; appended rows are
// numbered anew. Returns the groups restored.
std::vector<std::string> restore_backup_groups(db::Server& server, db::Connection& account,
                                               const RestoreOptions& options,
                                               std::string_view temporary_name = kTemporaryDatabaseName,
                                               const RestoreProgressFn& progress = {},
                                               std::string_view lock_name = kServerOperationLockName);

}  // namespace morvantis::admin
