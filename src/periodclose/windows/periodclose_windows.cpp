/*
 * Gives callers one entry point that registers both groups of windows on the same catalogue by
 * forwarding it twice.
 */
#include "periodclose/windows/periodclose_windows.h"

#include "periodclose/windows/archive_history_windows.h"
#include "periodclose/windows/period_close_windows.h"

namespace morvantis::periodclose {

void register_periodclose_windows(session::WindowCatalog& catalog) {
    register_period_close_windows(catalog);
    register_archive_history_window(catalog);
}

}  // namespace morvantis::periodclose
