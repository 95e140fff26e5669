#include "shell/function_windows.h"

#include "basedata/basedata_windows.h"
#include "documents/trade/trade_document_window.h"
#include "ledger/accounts/account_windows.h"
#include "queries/query_windows.h"
#include "shell/about_window.h"
#include "shell/change_password_window.h"
#include "shell/ledger_navigation_window.h"
#include "shell/navigation_window.h"
#include "shell/relogin_window.h"
#include "shell/window_catalog.h"

namespace morvantis::shell {

void register_shell_windows(WindowCatalog& catalog) {
    catalog.add("frmmenu", [](WindowCatalog& c) { return new NavigationWindow(c); }, WindowKind::MaximizedChild);
    catalog.add("frmcwgl", [](WindowCatalog& c) { return new LedgerNavigationWindow(c); }, WindowKind::MaximizedChild);
    catalog.add("frmchangepassword", [](WindowCatalog& c) { return new ChangePasswordWindow(c.context()); });
    catalog.add("frmAbout", [](WindowCatalog&) { return new AboutWindow; }, WindowKind::TopLevel);
    catalog.add("frmrelogin", [](WindowCatalog& c) { return new ReloginWindow(c); }, WindowKind::TopLevel);
}

void register_function_windows(WindowCatalog& catalog) {
    register_shell_windows(catalog);
    basedata::register_basedata_windows(catalog);
    queries::register_query_windows(catalog);
    documents::register_trade_windows(catalog);
    ledger::register_account_windows(catalog);
    // Each subsystem adds its windows below, one line per window, e.g.
    //   catalog.add("frmccd", [](WindowCatalog& c) { return new StockOutWindow(c.context()); });
    // Windows that open modal or as separate top-level windows say so with
    // WindowKind::Modal or WindowKind::TopLevel.
}

}  // namespace morvantis::shell
