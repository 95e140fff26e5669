#include "finance/rebates/windows/rebate_windows.h"

#include "finance/rebates/windows/rebate_management_window.h"
#include "finance/rebates/windows/rebate_rates_window.h"
#include "finance/rebates/windows/rebate_totals_window.h"
#include "session/window_catalog.h"

namespace morvantis::finance::rebates {

void register_rebate_windows(session::WindowCatalog& catalog) {
    register_rebate_rate_window(catalog);
    catalog.add(kRebateManagementWindow, [](session::WindowCatalog& c) {
        auto* window = new RebateManagementWindow(c);
        window->load();
        return window;
    });
    // Opened only by a totals run, which tells it its table and title.
    catalog.add(kRebateTotalsWindow, [](session::WindowCatalog& c) { return new RebateTotalsWindow(c.context()); });
}

}  // namespace morvantis::finance::rebates
