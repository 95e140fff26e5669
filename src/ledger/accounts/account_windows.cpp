/*
 * Gives the window catalog three named factories for the account windows. The chart and opening
 * balances factories load their window before they return it; the voucher types window is left to
 * make_voucher_types_window, which gets the catalog itself.
 */
#include "ledger/accounts/account_windows.h"

#include "ledger/accounts/chart_window.h"
#include "ledger/accounts/opening_balances_window.h"
#include "ledger/accounts/voucher_types.h"
#include "shell/window_catalog.h"

namespace morvantis::ledger {

void register_account_windows(shell::WindowCatalog& catalog) {
    catalog.add("frmkjkm", [](shell::WindowCatalog& c) {
        auto* window = new ChartOfAccountsWindow(c);
        window->load();
        return window;
    });
    catalog.add("frmkmqcs", [](shell::WindowCatalog& c) {
        auto* window = new OpeningBalancesWindow(c.context());
        window->load();
        return window;
    });
    catalog.add(kVoucherTypesWindow, [](shell::WindowCatalog& c) { return make_voucher_types_window(c); });
}

}  // namespace morvantis::ledger
