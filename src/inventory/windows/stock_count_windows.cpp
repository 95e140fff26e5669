/*
 * Adds factories for the count sheet and the reasonable stock under their names. Both call load
 * before handing the window over, as building ReasonableStockWindow alone leaves its tabs without
 * rows.
 */
#include "inventory/windows/stock_count_windows.h"

#include "inventory/windows/reasonable_stock_window.h"
#include "inventory/windows/stock_count_window.h"
#include "session/window_catalog.h"

namespace morvantis::inventory {

void register_stock_count_windows(session::WindowCatalog& catalog) {
    catalog.add(kStockCountWindowName, [](session::WindowCatalog& c) {
        auto* window = new StockCountWindow(c);
        window->load();
        return window;
    });
    catalog.add(kReasonableStockWindowName, [](session::WindowCatalog& c) {
        auto* window = new ReasonableStockWindow(c);
        window->load();
        return window;
    });
}

}  // namespace morvantis::inventory
