#pragma once
// The rebate-rate window frmfllgl ("返利率管理"): the three rate tables on
// three tabs, rows added through the rate add window, changed, deleted and
// printed. The rates buttons of the rebate window open it.
namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::finance::rebates {

inline constexpr const char* kRebateRatesWindow = "frmfllgl";

void register_rebate_rate_window(session::WindowCatalog& catalog);

}  // namespace morvantis::finance::rebates
