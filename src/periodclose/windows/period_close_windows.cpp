#include "periodclose/windows/period_close_windows.h"

#include "periodclose/windows/period_close_window.h"
#include "periodclose/windows/whole_database_close_window.h"
#include "session/window_catalog.h"

namespace morvantis::periodclose {

void register_period_close_windows(session::WindowCatalog& catalog) {
    catalog.add(kPeriodCloseWindow, [](session::WindowCatalog& c) {
        auto* window = new PeriodCloseWindow(c.context(), &c.registry());
        window->load();
        return window;
    });
    // Opened by no menu entry or spot; registered so that it can be opened by name.
    catalog.add(kWholeDatabaseCloseWindow,
                [](session::WindowCatalog& c) { return new WholeDatabaseCloseWindow(c.context(), &c.registry()); });
}

}  // namespace morvantis::periodclose
