/*
 * Adds three factories to the window catalogue, each under its window's name, which build the
 * window on the catalogue's context, load it and hand it back.
 */
#include "admin/windows/rights_windows.h"

#include "admin/windows/company_window.h"
#include "admin/windows/rights_window.h"
#include "admin/windows/usage_log_window.h"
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
        // A failed load is shown, not thrown, so the window is still returned, only without its
        // rows.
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
