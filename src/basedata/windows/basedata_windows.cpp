/*
 * Adds one factory per list row to the catalogue; each call creates a window and loads it before
 * returning it.
 */
#include "basedata/windows/basedata_windows.h"

#include "basedata/windows/basedata_list_window.h"
#include "basedata/windows/basedata_lists.h"
#include "session/window_catalog.h"

namespace morvantis::basedata {

void register_basedata_windows(session::WindowCatalog& catalog) {
    for (const BaseDataList& list : basedata_lists()) {
        // The captured reference outlives the loop, since it names an element of the static
        // vector.
        catalog.add(list.window, [&list](session::WindowCatalog& c) {
            auto* window = new BaseDataListWindow(c, list);
            window->load();
            return window;
        });
    }
}

}  // namespace morvantis::basedata
