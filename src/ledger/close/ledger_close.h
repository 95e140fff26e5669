#pragma once
// The month-end and the year-end close of the ledger. Neither takes a date
// or a period: what they close is every voucher posted (已登帐) since the
// previous close.
//
// close_month: writes the carry-forward vouchers JZ001 to JZ003
// (carry_forward.h), keeps each account's turnover as last month's
// (x5 := x3, x6 := x4), adds the posted debit and credit sums of each exact
// account code to x3 and x4 (the new vouchers' lines with them), and moves
// every posted voucher to closed (已结转).
//
// close_year: the same with the profit voucher YZ001 in place of JZ001 to
// JZ003; after the roll it opens the new year: x1 += x3, x2 += x4, x3 to
// x6 := 0, and evens the carried accounts' openings an earlier
// carry-forward left offset (carried_openings.h).
//
// Transaction and lock: one transaction (joining the caller's) from the
// checks to the last state change, under the voucher lock
// (lock_voucher_tables) and the chart's (lock_chart_of_accounts): no
// voucher is saved, reviewed or posted and no balance typed meanwhile.
//
// Refusals, in this order, before anything is written:
//   a voucher whose register rows changed since it was made (out of date,
//   voucher_store.h)                           out_of_date_refusal, naming it
//                                              ("…后再期末结帐！", "…年末结帐！")
//   a line unreviewed                          kUnreviewedLinesRefusal
//   a line approved but not posted             kApprovedLinesRefusal
//   a line rejected                            kRejectedLinesRefusal
//   (year-end) a line posted since the last month-end close
//                                              kMonthEndFirstRefusal
//   a posted line's code (trimmed; a blank one too) or a close account
//   missing from the chart                     missing_accounts_message
//   (month-end) no line posted since the last close
//                                              kNothingPostedSinceCloseRefusal
//   (year-end) no turnover left since the last year-end close (no
//   month-end close since)                     kNoMonthEndSinceYearEndRefusal
// Database failures throw db::DbError untouched, and the transaction rolls
// everything back.
#include <string>
#include <vector>

#include "ledger/close/carry_forward.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::ledger {

inline constexpr const char* kCloseQuestion = "确定是否要结转吗?";
inline constexpr const char* kCloseDoneMessage = "结帐完成！";
inline constexpr const char* kUnreviewedLinesRefusal = "存在未审核的凭证，不能结帐！";
inline constexpr const char* kApprovedLinesRefusal = "存在已审核但未登帐的凭证，不能结帐！";
inline constexpr const char* kRejectedLinesRefusal = "存在审核未通过的凭证，不能结帐！";
inline constexpr const char* kMonthEndFirstRefusal = "存在未期末结帐的凭证，请先期末结帐！";
inline constexpr const char* kNothingPostedSinceCloseRefusal = "上次结帐后没有登帐的凭证，不能结帐！";
inline constexpr const char* kNoMonthEndSinceYearEndRefusal = "上次年末结算后没有期末结帐，不能结帐！";

// One line "凭证中的科目:" + code + "不存在!" per code.
std::string missing_accounts_message(const std::vector<std::string>& codes);

struct CloseOutcome {
    bool closed = false;
    std::string refusal;  // why not, when not closed
    // The refusal names accounts of the vouchers that the chart lacks.
    bool accounts_missing = false;
};

CloseOutcome close_month(db::Connection& connection, const CloseVoucherStamp& stamp);
CloseOutcome close_year(db::Connection& connection, const CloseVoucherStamp& stamp);

}  // namespace morvantis::ledger
