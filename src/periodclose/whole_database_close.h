#pragma once
// The whole-database business period close: the account set's own database
// is written whole to the operator's file (db::write_backup), the file is
// packed into file + ".zip" (awaited: a failed archive fails the close), and
// then the period is rolled over as the business period close does it
// (period_rollover.h), with no choice of groups and no temporary database.
//
// Locks: the server-wide operation lock for the whole close (refused with
// kServerOperationBusyMessage while another client holds it), and from
// before the backup to the end of the roll-over the account set's writers'
// lockout (close_guard.h), so no other client writes in between.
// Transactions: the backup only reads the account set; the roll-over is one
// transaction on the account set, so a failure after the backup (or the
// process killed) leaves the account set as it was.
// Refusals, before any file is written: the system not started
// or a summary voucher out of date holding rows the close takes
// (close_refusals.h; asked first and again under the lockout), an empty
// path or one without a file name, a file that a `history` row names, the
// lock held elsewhere, other
// clients' writes that do not end within kCloseWaitForWriters, an
// unfinished document beyond `unfinished_agreed` (as the business close's
// request carries it, business_close.h). After the backup, before anything is cleared: a table of the cleared groups that
// changed since it was backed up (close_guard.h). The
// caller asks the confirmation, the overwrite of another existing file and
// the unfinished documents first; nothing is asked or shown here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "admin/server_operation_lock.h"
#include "periodclose/period_rollover.h"
#include "periodclose/unfinished_documents.h"

namespace morvantis::db {
class Connection;
class Server;
}  // namespace morvantis::db
namespace morvantis::periodclose {

inline constexpr const char* kArchiveSuffix = ".zip";

struct WholeDatabaseCloseOutcome {
    std::optional<std::string> refusal;  // set when nothing was done
};

// `status` hears the steps (the window shows none).
WholeDatabaseCloseOutcome close_whole_database_period(
    db::Server& server, db::Connection& account, const ArchiveEntry& entry,
    std::string_view lock_name = admin::kServerOperationLockName, const CloseStatusFn& status = {},
    const std::optional<std::vector<UnfinishedDocuments>>& unfinished_agreed = std::nullopt);

}  // namespace morvantis::periodclose
