#pragma once
// The stock ledger's kinds (`sptz.zy`) and the way each moved its balance:
// what a replay of the ledger applies for a row (stock_balance.h says how).
// Read from the stock facets of the document kinds, so a kind's posting and
// the replay of its rows cannot name different rules, plus the cost
// adjustment's kind.
#include <optional>
#include <string_view>

#include "stock/stock_balance.h"

namespace morvantis::kinds {
struct StockPass;
struct StockPosting;
}  // namespace morvantis::kinds

namespace morvantis::stock {

// The ledger kinds written outside the document kinds: the opening stock
// and the stock count set a balance rather than move it (they write their
// rows with the balance they leave, which the replay reads back); the cost
// adjustment changes the cost alone.
inline constexpr const char* kOpeningStockLedger = "期初库存";
inline constexpr const char* kStockCountLedger = "盘点表";
inline constexpr const char* kCostAdjustmentLedger = "成本调整";

// How a pass moves the balances of its lines, and how a kind's header
// product moves (against the first pass: in when the lines go out).
MovementKind lines_movement(const kinds::StockPass& pass);
MovementKind product_movement(const kinds::StockPosting& stock);

// The movement kind of a ledger kind (trimmed); nullopt for a kind that is
// no movement of a posting: the opening stock ("期初库存") and the stock
// count ("盘点表"), which set the balance, and any kind no posting writes.
std::optional<MovementKind> ledger_movement(std::string_view ledger_kind);

}  // namespace morvantis::stock
