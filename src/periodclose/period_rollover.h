#pragma once
// What both business period closes do once their backup is written: the
// `history` row naming the backup, the stock roll-over, the partner
// roll-over and the clearing, which re-creates empty every table group whose
// `backuptable` category is "业务处理" or "财务管理" (selected for the backup
// or not), so the period's documents are gone and the next close does not
// count them again. Before the clearing, each summary voucher not closed
// that sums rows it takes away is marked as holding them
// (ledger::mark_vouchers_holding_rows_taken_away): its amounts are then in
// that voucher alone, which no run replaces before it is closed. The backup
// was written before: it holds the rows with their record of the voucher,
// the account set the voucher with its mark.
//
// Transaction: one on the account set, from the history row to the last
// cleared group: a failure anywhere (or the process killed) leaves the
// account set as it was, and a rerun starts from the same data. The account
// connection is not renewed. Status texts go to `status` before each step;
// nothing is asked or shown. roll_over_business_period refuses nothing (the
// caller checked the file and took its locks before its backup);
// roll_over_backed_up_period refuses what close_guard.h finds.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "admin/backup_selection.h"
#include "common/date_text.h"
#include "periodclose/close_guard.h"

namespace morvantis::db {
class Connection;
}
namespace morvantis::periodclose {

inline constexpr const char* kBusinessCategory = "业务处理";
inline constexpr const char* kFinanceCategory = "财务管理";

// The row a close adds to `history`.
struct ArchiveEntry {
    CivilDate work_date;        // the login's working date, not the clock
    std::string operator_name;  // stored trimmed
    std::string file;           // the backup file; trimmed, null when blank
    std::string remark;         // trimmed, null when blank
};

using CloseStatusFn = std::function<void(const std::string& status)>;

// The rows of `backuptable` under the categories the clearing empties, in
// `id` order.
std::vector<admin::BackupGroupRow> cleared_backup_rows(db::Connection& account);
// Their table groups (the groups the clearing re-creates empty), blank ones
// passed over.
std::vector<std::string> cleared_table_groups(db::Connection& account);
// The tables of those groups whose rows a summary voucher sums (they keep
// the voucher cover columns, ledger/voucher_makers/summary_replace_rows.h),
// each as a query names it, in group order.
std::vector<std::string> cleared_summed_tables(db::Connection& account);

void roll_over_business_period(db::Connection& account, const ArchiveEntry& entry,
                               const CloseStatusFn& status = {});

// The same after the closes' backup, which `account` took under its
// writers' lockout (close_guard.h): inside the transaction, before anything
// is written, the tables the backup holds and the clearing empties are
// checked against `backed_up`; returns the refusal, with nothing changed,
// when one differs or the lockout was lost.
std::optional<std::string> roll_over_backed_up_period(db::Connection& account, const ArchiveEntry& entry,
                                                      const std::vector<BackedUpTable>& backed_up,
                                                      const CloseStatusFn& status = {});

}  // namespace morvantis::periodclose
