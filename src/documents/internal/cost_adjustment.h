#pragma once
// The cost adjustment list `cbtz` as its window's actions use it, without
// the window: the posting state of a row, the figures a row not yet posted
// shows, the unpost all that takes the summary voucher CB001 with it (and
// refuses once CB001 is posted or closed into the balances), and CB001 made
// from the total adjustment of the posted rows no closed CB001 covers
// (stock/cost_adjustment_posting.h posts the rows).
//
// A row is posted when its `rzzt` reads "已入帐" (blanks around aside);
// every other state counts as not posted.
#include <stdexcept>
#include <string>

#include "common/date_text.h"
#include "common/decimal.h"
#include "ledger/voucher_makers/generated_voucher.h"
#include "ledger/voucher_makers/summary_voucher.h"

namespace morvantis::db {
class Connection;
class Value;
}  // namespace morvantis::db

namespace morvantis::documents {

inline constexpr const char* kCostAdjustmentTable = "cbtz";
inline constexpr const char* kCostAdjustmentTitle = "成本调整";
inline constexpr const char* kUnpostedAdjustmentsMessage = "存在未入帐的数据";
inline constexpr const char* kMakeVoucherQuestion = "请确认是否把本单转入记帐凭证？";
// The voucher's template kind and its two cases, and its number prefix.
inline constexpr const char* kRaisedCostsCase = "价格调高";
inline constexpr const char* kLoweredCostsCase = "价格调底";
inline constexpr const char* kCostAdjustmentVoucherPrefix = "CB";

// Whether the stored row of `id` is posted; false when there is none.
bool cost_adjustment_is_posted(db::Connection& connection, const db::Value& id);

// The list shows what it books. A row not yet posted gets the figures its
// post all would book now: 单价差额 `cjdj` = `xydj` - `ydj` at six places,
// and 调整金额 `tzje` = the change of the stock amount that setting the new
// cost makes, by the posting's own rule (stock::set_unit_cost: the
// quantity at the new cost, rounded to the cent, less the amount held). The
// amount held is the balance's of the row's warehouse and goods when that
// balance holds the row's quantity and old cost, as the post all requires
// (rows of one pair following each other in `ID` order); otherwise, the
// post all refusing the row, the row's own quantity at its old cost. A row
// without quantity or costs keeps what it stores, and posted rows keep what
// their posting stored.
//
// Writes only the rows whose stored figures differ, in one transaction
// (joining the caller's) with the stock book locked as the post all locks
// it, so that no row is posted between the read and the write. Returns the
// rows written; throws db::DbError, nothing written then.
int settle_pending_adjustments(db::Connection& connection);

// The rows CB001 sums: the posted rows of `cbtz` by their `tzje`, each
// recording the CB001 that covers it (ledger/voucher_makers/summary_voucher.h).
ledger::SummedRows cost_adjustment_rows();

// What a CB001 run sums now: the `tzje` of the posted rows that no closed
// CB001 covers (a closed one's amounts are in the balances already).
Decimal uncovered_adjustment_total(db::Connection& connection);

// Unpost all (stock/cost_adjustment_posting.h) with the summary voucher
// CB001 deleted and its rows released in the same transaction, under the
// voucher lock. Refused before anything is written
// (CostAdjustmentVoucherBooked, naming the voucher) while CB001 is posted
// to the ledger or closed, or a row it would reverse was covered by a
// CB001 that a close rolled into the balances: the adjustment would stay in
// the account balances while the costs went back. One in review is deleted.
class CostAdjustmentVoucherBooked : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
void unpost_cost_adjustments_with_voucher(db::Connection& connection);

// The summary voucher CB001 of `total` (not 0), the uncovered_adjustment_total
// the caller read: the case 价格调高 with the total for a rise, 价格调底 with
// the total negated for a fall, an empty summary, dated with the working
// date; its rows record it. The replace question comes before the
// voucher's own transaction: call it outside a transaction. A stored CB001
// that is posted to the ledger refuses the run, one in review or closed is
// replaced after Yes, and a total that changed meanwhile refuses it
// (ledger/voucher_makers/summary_voucher.h).
ledger::MakeResult make_cost_adjustment_voucher(db::Connection& connection, const Decimal& total,
                                                const std::string& user, const CivilDate& work_date,
                                                const ledger::ReplaceQuestion& ask_replace);

}  // namespace morvantis::documents
