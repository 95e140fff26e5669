/*
 * Gives the catalogue one factory per close kind, building the window from the catalogue's own
 * context.
 */
#include "ledger/close/windows/close_windows.h"

#include "ledger/close/windows/close_window.h"
#include "session/window_catalog.h"

namespace morvantis::ledger {

void register_ledger_close_windows(session::WindowCatalog& catalog) {
    for (const CloseWindowKind* kind : {&month_close_window(), &year_close_window()}) {
        // Capturing the pointer is sound after the loop, as both kinds are function-local statics.
        catalog.add(
            kind->name, [kind](session::WindowCatalog& c) { return new CloseWindow(*kind, c.context()); },
            session::WindowKind::TopLevel);
    }
}

}  // namespace morvantis::ledger
