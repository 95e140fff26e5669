/*
 * Runs a period close as a chain of gates, each returning early with a refusal text in the
 * outcome. The checks and the two locks come first, then the marked groups are written to the
 * file, and the roll-over starts only once that backup has returned. The state of the saved tables
 * is recorded beforehand and handed to the roll-over for comparison. Both locks are locals, so a
 * return or an exception releases whatever was taken.
 */
#include "periodclose/business_close.h"

#include <algorithm>

#include "admin/backup_progress.h"
#include "admin/partial_backup.h"
#include "admin/server_operation_lock.h"
#include "admin/temporary_database.h"
#include "common/text.h"
#include "periodclose/close_refusals.h"
#include "platform/db/connection.h"
#include "platform/db/server.h"

namespace morvantis::periodclose {

std::vector<std::string> unbacked_cleared_functions(db::Connection& account) {
    const std::vector<std::string> marked = admin::marked_backup_groups(account);
    std::vector<std::string> unbacked;
    for (const admin::BackupGroupRow& row : cleared_backup_rows(account)) {
        // Rows without a group cannot be matched with a marked one and are left out.
        if (row.group.empty() || std::find(marked.begin(), marked.end(), row.group) != marked.end()) continue;
        unbacked.push_back(row.function_name.empty() ? row.group : row.function_name);
    }
    return unbacked;
}

BusinessCloseOutcome close_business_period(db::Server& server, db::Connection& account,
                                           const BusinessCloseRequest& request,
                                           const BusinessCloseProgress& progress) {
    BusinessCloseOutcome outcome;
    // On an archive the close is refused as every write there, before it
    // reads anything of the books.
    db::require_writable(account);
    if (auto refusal = close_refusal(account)) {
        outcome.refusal = refusal;
        return outcome;
    }
    auto lock = admin::try_lock_server_operations(server, request.lock_name);
    if (!lock) {
        outcome.refusal = admin::kServerOperationBusyMessage;
        return outcome;
    }
    const std::string file = trim(request.entry.file);
    admin::BackupFileCheck check = admin::check_backup_file(account, file);
    if (check.refusal) {
        outcome.refusal = check.refusal;
        return outcome;
    }
    auto lockout = account.lock_out_other_writers(request.wait_for_writers);
    if (!lockout) {
        outcome.refusal = kWritersBusyMessage;
        return outcome;
    }
    // Asked again because another client could have written between the first check and the
    // lockout.
    if (auto refusal = close_refusal(account)) {
        outcome.refusal = refusal;
        return outcome;
    }
    if (request.unfinished_agreed)
        if (auto refusal = unfinished_beyond_agreed(account, *request.unfinished_agreed)) {
            outcome.refusal = refusal;
            return outcome;
        }
    const std::vector<std::string> groups = admin::marked_backup_groups(account);
    std::vector<std::string> saved_and_cleared;
    // Only groups both marked and cleared are compared later: with A and B cleared and B and C
    // marked, just B remains. C is not emptied, and A has no saved copy to compare with.
    for (const std::string& group : cleared_table_groups(account))
        if (std::find(groups.begin(), groups.end(), group) != groups.end()) saved_and_cleared.push_back(group);
    // Read before the backup starts, so that a change made while it runs shows as a difference
    // afterwards.
    const std::vector<BackedUpTable> backed_up = read_backed_up_tables(account, saved_and_cleared);

    auto status = [&](const std::string& text) {
        if (progress.status) progress.status(text);
    };
    status(admin::kBackupStartStatus);
    admin::PartialBackupRequest backup{request.account_set, file, groups, request.temporary_database};
    outcome.rows_saved = admin::write_partial_backup(*lock, server, account, backup, [&](int done, int total) {
        status(admin::partial_backup_status(done, groups, file));
        if (progress.step) progress.step(done, total);
    });
    if (auto refusal = roll_over_backed_up_period(account, request.entry, backed_up, progress.status)) {
        outcome.refusal = refusal;
        // The backup has already set the count, but a refused outcome reports no saved rows.
        outcome.rows_saved = 0;
    }
    return outcome;
}

}  // namespace morvantis::periodclose
