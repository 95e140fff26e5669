#pragma once
// The backup of chosen table groups of an account set through the temporary
// database, shared by the backup window and the business period close.
//
// Lock: the backup takes the server-wide operation lock for its whole run
// (server_operation_lock.h; ServerOperationBusy while another client holds
// it), or runs under the one its caller holds (the business period close).
// Transactions: the account set is only read; the temporary database is
// rebuilt and filled, then written to the file and the file read back and
// checked. Refusals come before anything is dropped (the lock, then
// `check_backup_file`, under the lock). The caller asks first (overwriting
// an existing file); nothing is asked here.
#include <optional>
#include <string>
#include <vector>

#include "admin/server_operation_lock.h"
#include "admin/temporary_database.h"
#include "platform/db/backup_file.h"
#include "platform/db/connection.h"
#include "platform/db/server.h"

namespace morvantis::admin {

inline constexpr const char* kBackupNoFileMessage = "备份失败，请确认是否选择文件名称。";
inline constexpr const char* kBackupFileInHistoryMessage = "备份失败，请确认文件名称是否重复。";

struct PartialBackupRequest {
    std::string account_set;          // the account set's database name
    std::string file;                 // trimmed full path of the backup file
    std::vector<std::string> groups;  // the table groups to save
    std::string temporary_database = kTemporaryDatabaseName;
    std::string lock_name = kServerOperationLockName;  // the server's operation lock (tests give their own)
};

// What the file name check found: a refusal message, or whether an existing
// file would be overwritten (the caller asks first, before any lock).
struct BackupFileCheck {
    std::optional<std::string> refusal;
    bool overwrites_existing = false;
};

// Refuses an empty path or one without a file name (a folder), and a file a
// `history` row of the account set names; reports an existing other file.
BackupFileCheck check_backup_file(db::Connection& account, const std::string& file);

// Rebuilds and fills the temporary database, writes it to the file and reads
// the file back, checking each table's row count; throws on any failure (the
// file is then not a backup) and on a file `check_backup_file` refuses.
// Returns the number of rows saved. Progress: the steps of
// fill_temporary_database, then one for the file.
long long write_partial_backup(db::Server& server, db::Connection& account, const PartialBackupRequest& request,
                               const db::ProgressFn& progress = {});
// The same under the lock `held` that the caller took (request.lock_name
// is then not used).
long long write_partial_backup(const ServerOperationLock& held, db::Server& server, db::Connection& account,
                               const PartialBackupRequest& request, const db::ProgressFn& progress = {});

}  // namespace morvantis::admin
