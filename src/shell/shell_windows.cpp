#include "shell/shell_windows.h"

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

}  // namespace morvantis::shell
