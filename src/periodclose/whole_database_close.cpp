/*
 * Runs the whole-database close as a chain of checks, each able to end it with a refusal, followed
 * by the backup, the zip and the roll-over. The server lock and the writers' lockout sit in local
 * variables, so both are held until the function returns or throws.
 */
#include "periodclose/whole_database_close.h"

#include "admin/partial_backup.h"
#include "admin/server_operation_lock.h"
#include "common/text.h"
#include "periodclose/close_refusals.h"
#include "platform/db/backup_file.h"
#include "platform/db/connection.h"
#include "platform/db/server.h"
#include "platform/db/work_databases.h"
#include "platform/excel/file_archive.h"

namespace morvantis::periodclose {

WholeDatabaseCloseOutcome close_whole_database_period(
    db::Server& server, db::Connection& account, const ArchiveEntry& entry, std::string_view lock_name,
    const CloseStatusFn& status, const std::optional<std::vector<UnfinishedDocuments>>& unfinished_agreed) {
    WholeDatabaseCloseOutcome outcome;
    // On an archive the close is refused as every write there, before it
    // reads anything of the books.
    db::require_writable(account);
    // Asked before any lock is taken, so a close that cannot go on holds nobody up.
    if (auto refusal = close_refusal(account)) {
        outcome.refusal = refusal;
        return outcome;
    }
    auto lock = admin::try_lock_server_operations(server, lock_name);
    if (!lock) {
        outcome.refusal = admin::kServerOperationBusyMessage;
        return outcome;
    }
    const std::string file = trim(entry.file);
    admin::BackupFileCheck check = admin::check_backup_file(account, file);
    if (check.refusal) {
        outcome.refusal = check.refusal;
        return outcome;
    }
    auto lockout = account.lock_out_other_writers(kCloseWaitForWriters);
    if (!lockout) {
        outcome.refusal = kWritersBusyMessage;
        return outcome;
    }
    if (auto refusal = close_refusal(account)) {
        outcome.refusal = refusal;
        return outcome;
    }
    // Without a list this check is skipped; an empty list is still checked and agrees to nothing,
    // so any unfinished document then refuses the close.
    if (unfinished_agreed)
        if (auto refusal = unfinished_beyond_agreed(account, *unfinished_agreed)) {
            outcome.refusal = refusal;
            return outcome;
        }
    // Read under the lockout and before the backup is written, so these counts describe the rows
    // the backup will hold.
    const std::vector<BackedUpTable> backed_up = read_backed_up_tables(account, cleared_table_groups(account));
    // As every backup, restore and close on the server does: what killed
    // restores left goes, unless someone is in it.
    db::drop_abandoned_work_databases(server);
    if (status) status("系统正在备份数据库到【" + file + "】......");
    db::write_backup(account, file);
    excel::pack_file_into_zip(file, file + kArchiveSuffix);
    // By now the backup file and its zip are written; a refusal from here stops only the
    // roll-over.
    outcome.refusal = roll_over_backed_up_period(account, entry, backed_up, status);
    return outcome;
}

}  // namespace morvantis::periodclose
