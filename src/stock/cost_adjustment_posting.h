#pragma once
// Post all and unpost all of the cost adjustment list `cbtz`: each row sets
// the unit cost of one goods item in one warehouse (`spdamx`), keeping the
// quantity, through the balance rules (stock_balance.h: set_unit_cost), and
// gets a stock-ledger row of kind "成本调整" that the replay applies the same
// way. No window: the list window asks the access code and the questions,
// shows the refusals and makes the summary voucher CB001 from
// posted_adjustment_total().
//
// Each call is one transaction (joining the caller's when there is one, so
// that the unpost all deletes CB001 in it): balances, ledger rows and the
// rows' states change together or not at all. The balance table is locked
// first, so the rows are checked against balances no other posting moves
// meanwhile. Every refusal is found before anything is written and leaves
// a caller's transaction usable.
//
// Post all takes every row whose state is not "已入帐", in `ID` order. The
// row's warehouse and goods must have a balance row (no balance: refused);
// its quantity `xysl` and old cost `ydj` must be the balance's (compared as
// decimals at their scale, an empty value differing). The balance's unit
// cost becomes `xydj` and its amount the quantity at it; two rows of one
// pair apply one after the other. Each posted row gets `cjdj` = `xydj` −
// `ydj`, `tzje` = the change it made to the stock amount, and "已入帐"; its
// ledger row records quantity `xysl`, price `cjdj`, amount that change,
// the new cost and its row as source. Only the rows processed change state.
//
// Unpost all takes every row that is "已入帐", in `ID` order, checks the
// balance still holds its quantity and its new cost `xydj`, sets the old
// cost `ydj` back (the amount again the quantity at it), appends the
// reversal row (quantity −`xysl`, price `cjdj`, amount the change made,
// the old cost, `frz` 1) and marks the row "未入帐".
#include <functional>
#include <stdexcept>
#include <string>

#include "common/decimal.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::stock {

inline constexpr const char* kNothingToPostMessage = "无数据可入帐！";
inline constexpr const char* kNothingToUnpostMessage = "无数据可反入帐！";
inline constexpr const char* kAdjustmentStockDiffersOnPost = "现有库存与调整时的数量或单价不一致，不能入帐！";
inline constexpr const char* kAdjustmentStockDiffersOnUnpost = "现有库存与调整时的数量或单价不一致，不能反入帐！";
inline constexpr const char* kAdjustmentsPostedMessage = "入帐完毕！";
inline constexpr const char* kAdjustmentsUnpostedMessage = "反入帐完毕！";

class CostAdjustmentRefused : public std::runtime_error {
public:
    enum class Reason {
        NothingToPost,    // no row to post (kNothingToPostMessage)
        NothingToUnpost,  // no row to unpost (kNothingToUnpostMessage)
        StockDiffers,     // a row's quantity or cost is not the balance's
        NoBalance,        // a row's warehouse and goods have no balance row
    };
    CostAdjustmentRefused(Reason reason, const std::string& message)
        : std::runtime_error(message), reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

struct CostAdjustmentResult {
    int rows = 0;   // rows posted or unposted
    Decimal amount;  // the change of the stock amount they made, summed
};

// Work that belongs in the same transaction (the unpost all's removal of
// the summary voucher): runs after the rows were written, before the commit.
using WithinAdjustment = std::function<void()>;

// Throw CostAdjustmentRefused (NothingToPost or NothingToUnpost,
// StockDiffers, NoBalance) or db::DbError; or what `within` throws.
CostAdjustmentResult post_cost_adjustments(db::Connection& connection, const WithinAdjustment& within = {});
CostAdjustmentResult unpost_cost_adjustments(db::Connection& connection, const WithinAdjustment& within = {});

// What the summary voucher CB001 is made of: the sum of `tzje` over the
// rows that are "已入帐", read from the table (0 without any).
Decimal posted_adjustment_total(db::Connection& connection);

// Whether a row of the list is not posted (the voucher then waits).
bool has_unposted_adjustments(db::Connection& connection);

}  // namespace morvantis::stock
