/*
 * Adds a factory to the window catalogue under frmYSYF; each call makes a fresh window, loads it
 * and hands back the pointer.
 */
#include "finance/arap/windows/arap_windows.h"

#include "finance/arap/windows/receivables_payables_window.h"
#include "session/window_catalog.h"

namespace morvantis::finance::arap {

void register_arap_windows(session::WindowCatalog& catalog) {
    catalog.add(kReceivablesPayablesWindowName, [](session::WindowCatalog& c) {
        auto* window = new ReceivablesPayablesWindow(c);
        window->load();
        return window;
    });
}

}  // namespace morvantis::finance::arap
