#pragma once
// The stock ledger's kinds that set a balance rather than move it: the
// opening stock and the stock count write their rows with the balance they
// leave, which the replay reads back.
namespace morvantis::inventory {

inline constexpr const char* kOpeningStockLedger = "期初库存";
inline constexpr const char* kStockCountLedger = "盘点表";

}  // namespace morvantis::inventory
