/*
 * Registers this area's windows in the catalog, the period close ones first and the archive
 * history after them.
 */
#include "periodclose/periodclose_windows.h"

#include "periodclose/archive_history_windows.h"
#include "periodclose/period_close_windows.h"

namespace morvantis::periodclose {

void register_periodclose_windows(session::WindowCatalog& catalog) {
    register_period_close_windows(catalog);
    register_archive_history_window(catalog);
}

}  // namespace morvantis::periodclose
