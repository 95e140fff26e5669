#pragma once
// The business period close: the table groups marked in `backuptable` are
// backed up through the temporary database into the operator's file (the
// administration's partial backup, admin/partial_backup.h), and only after
// that backup succeeded the period is rolled over (period_rollover.h: the
// history row, the stock and partner roll-overs and the clearing of the
// business and finance groups).
//
// Locks: the server-wide operation lock, for the whole close (while another
// client holds it the close is refused with kServerOperationBusyMessage);
// and from before the backup to the end of the roll-over the account set's
// writers' lockout (close_guard.h): another client's save, post, unpost,
// voucher or register write waits a moment and is refused meanwhile, so
// every document is either in the backup and cleared or kept.
// Transactions: the backup only reads the account set (it rebuilds the
// temporary database, which the account connection never touches); the
// roll-over is one transaction on the account set, so a failure at any step
// after the backup, or the process killed there, leaves the account set as
// it was (and the killed process's locks end with it). The account
// connection is not renewed.
// Refusals, before anything is dropped or written: the system not started
// or a summary voucher out of date holding rows the close takes
// (close_refusals.h; asked first and again under the lockout), an empty
// path or one without a file name, a file that a `history` row names, the
// lock held elsewhere, other clients' writes that do not end within the request's
// wait, an unfinished document the operator was not asked about
// (unfinished_documents.h, read under the lockout). After the backup, before anything is cleared: a backed-up table of
// the cleared groups that changed since (close_guard.h). The caller asks
// its questions (the confirmation, overwriting
// another existing file, the groups emptied without a backup, the
// unfinished documents) before it calls; nothing is asked or shown here.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "admin/server_operation_lock.h"
#include "admin/temporary_database.h"
#include "periodclose/period_rollover.h"
#include "periodclose/unfinished_documents.h"
#include "platform/db/backup_file.h"

namespace morvantis::db {
class Connection;
class Server;
}  // namespace morvantis::db
namespace morvantis::periodclose {

inline constexpr const char* kPeriodCloseQuestion =
    "期末结转将现有商品的库存数转为期末数，客户的欠款额转为期初欠款额，供应商的欠款额转为期初欠款额，请确认是否继续？";
inline constexpr const char* kPeriodCloseDoneMessage = "数据结转成功！";
// No close runs on an archive opened from the archive history.
inline constexpr const char* kArchiveOpenCloseMessage = "当前打开的是历史数据，不能进行期末结转。";

struct BusinessCloseRequest {
    std::string account_set;  // the account set's database name
    ArchiveEntry entry;       // the backup file, the remark, the date and the operator
    // The server's temporary database and operation lock (tests give their own).
    std::string temporary_database = admin::kTemporaryDatabaseName;
    std::string lock_name = admin::kServerOperationLockName;
    // How long the close waits for other clients' writes under way.
    std::chrono::milliseconds wait_for_writers = kCloseWaitForWriters;
    // The unfinished documents the operator was shown and agreed to take
    // away (unfinished_documents.h): under its lockout the close refuses
    // when it finds any other. nullopt: nobody was asked (a caller without
    // an operator), the close takes what it finds.
    std::optional<std::vector<UnfinishedDocuments>> unfinished_agreed = std::nullopt;
};

struct BusinessCloseProgress {
    CloseStatusFn status;  // a status text before each step (the backup's as the backup window shows them)
    db::ProgressFn step;   // the backup's tables done of all
};

struct BusinessCloseOutcome {
    std::optional<std::string> refusal;  // set when nothing was done
    long long rows_saved = 0;            // rows the backup holds
};

// The functions (`function_mc`, or the group where it has none) whose groups
// the close empties although they are not marked for its backup, by `id`.
std::vector<std::string> unbacked_cleared_functions(db::Connection& account);

BusinessCloseOutcome close_business_period(db::Server& server, db::Connection& account,
                                           const BusinessCloseRequest& request,
                                           const BusinessCloseProgress& progress = {});

}  // namespace morvantis::periodclose
