/*
 * Puts the shell's window names on the catalogue, each with a factory that builds a new window per
 * call. Nothing is created at registration; the catalogue is handed to the factory when it runs.
 */
#include "shell/shell_windows.h"

#include "shell/about_window.h"
#include "shell/change_password_window.h"
#include "shell/ledger_navigation_window.h"
#include "shell/navigation_window.h"
#include "shell/relogin_window.h"
#include "session/window_catalog.h"

namespace morvantis::shell {

void register_shell_windows(session::WindowCatalog& catalog) {
    catalog.add("frmmenu", [](session::WindowCatalog& c) { return new NavigationWindow(c); }, session::WindowKind::MaximizedChild);
    catalog.add("frmcwgl", [](session::WindowCatalog& c) { return new LedgerNavigationWindow(c); }, session::WindowKind::MaximizedChild);
    // Given no kind, so the default of add applies; the window takes the catalogue's context, not
    // the catalogue.
    catalog.add("frmchangepassword", [](session::WindowCatalog& c) { return new ChangePasswordWindow(c.context()); });
    catalog.add("frmAbout", [](session::WindowCatalog&) { return new AboutWindow; }, session::WindowKind::TopLevel);
    catalog.add("frmrelogin", [](session::WindowCatalog& c) { return new ReloginWindow(c); }, session::WindowKind::TopLevel);
}

}  // namespace morvantis::shell
