/*
 * Registers three windows in the catalog, each as a name and a function that builds it. Each
 * function takes the context from the catalog it is called with and loads the window before
 * returning it, so callers get it filled.
 */
#include "admin/rights_windows.h"

#include "admin/company_window.h"
#include "admin/rights_window.h"
#include "admin/usage_log_window.h"
#include "session/window_catalog.h"

namespace morvantis::admin {

void register_rights_windows(session::WindowCatalog& catalog) {
    catalog.add(kRightsWindowName, [](session::WindowCatalog& c) {
        auto* window = new RightsWindow(c.context());
        window->load();
        return window;
    });
    catalog.add(kUsageLogWindowName, [](session::WindowCatalog& c) {
        auto* window = new UsageLogWindow(c.context());
        window->load();
        return window;
    });
    catalog.add(kCompanyWindowName, [](session::WindowCatalog& c) {
        auto* window = new CompanyWindow(c.context());
        window->load();
        return window;
    });
}

}  // namespace morvantis::admin
