#pragma once
// The cost adjustment list `cbtz` as its window's actions use it, without
// the window: the posting state of a row, the unpost all that takes the
// summary voucher CB001 with it, and CB001 made from the total adjustment
// of the posted rows (posting/cost_adjustment_posting.h posts the rows).
//
// A row is posted when its `rzzt` reads "已入帐" (blanks around aside);
// every other state counts as not posted.
#include <stdexcept>
#include <string>

#include "common/date_text.h"
#include "common/decimal.h"
#include "ledger/close/generated_voucher.h"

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

// Unpost all (posting/cost_adjustment_posting.h) with the summary voucher
// CB001 deleted in the same transaction. A CB001 posted to the ledger
// refuses it before anything is written (CostAdjustmentVoucherBooked,
// naming the voucher): its amounts would stay in the account balances
// while the costs went back. One in review or closed is deleted.
class CostAdjustmentVoucherBooked : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
void unpost_cost_adjustments_with_voucher(db::Connection& connection);

// The summary voucher CB001 of `total` (not 0): the case 价格调高 with the
// total for a rise, 价格调底 with the total negated for a fall, an empty
// summary, dated with the working date. The replace question comes before
// the voucher's own transaction: call it outside a transaction. A stored
// CB001 that is posted to the ledger refuses the run, one in review or
// closed is replaced after Yes (ledger/close/summary_voucher.h).
ledger::MakeResult make_cost_adjustment_voucher(db::Connection& connection, const Decimal& total,
                                                const std::string& user, const CivilDate& work_date,
                                                const ledger::ReplaceQuestion& ask_replace);

}  // namespace morvantis::documents
