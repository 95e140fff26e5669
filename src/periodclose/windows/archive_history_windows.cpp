/*
 * Adds to the catalogue a factory that makes a parentless archive history window, which loads its
 * list while being constructed.
 */
#include "periodclose/windows/archive_history_windows.h"

#include "periodclose/windows/archive_history_window.h"
#include "session/window_catalog.h"

namespace morvantis::periodclose {

void register_archive_history_window(session::WindowCatalog& catalog) {
    catalog.add(kArchiveHistoryWindow,
                [](session::WindowCatalog& c) { return new ArchiveHistoryWindow(c); });
}

}  // namespace morvantis::periodclose
