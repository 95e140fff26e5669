/*
 * Gives the window catalogue one factory per window name; the chart and opening balances factories
 * load their window before returning it, the voucher types come from a maker function.
 */
#include "ledger/accounts/windows/account_windows.h"

#include "ledger/accounts/windows/chart_window.h"
#include "ledger/accounts/windows/opening_balances_window.h"
#include "ledger/accounts/windows/voucher_types.h"
#include "session/window_catalog.h"

namespace morvantis::ledger {

void register_account_windows(session::WindowCatalog& catalog) {
    // The chart window takes the catalogue itself, through which it opens the expense limits.
    catalog.add("frmkjkm", [](session::WindowCatalog& c) {
        auto* window = new ChartOfAccountsWindow(c);
        window->load();
        return window;
    });
    catalog.add("frmkmqcs", [](session::WindowCatalog& c) {
        auto* window = new OpeningBalancesWindow(c.context());
        window->load();
        return window;
    });
    catalog.add(kVoucherTypesWindow, [](session::WindowCatalog& c) { return make_voucher_types_window(c); });
}

}  // namespace morvantis::ledger
