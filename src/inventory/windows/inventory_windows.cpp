/*
 * Adds a factory for each ledger window under its name. The condition window and the list get the
 * catalogue, through which they open the next window; the ledger needs only the login context.
 */
#include "inventory/windows/inventory_windows.h"

#include "inventory/windows/inventory_ledger_window.h"
#include "queries/windows/query_window.h"
#include "session/window_catalog.h"

namespace morvantis::inventory {

void register_inventory_windows(session::WindowCatalog& catalog) {
    catalog.add(kStockConditionWindow, [](session::WindowCatalog& c) { return make_stock_condition_window(c); });
    catalog.add(kStockListWindow, [](session::WindowCatalog& c) { return new StockListWindow(c); });
    catalog.add(kStockLedgerWindow, [](session::WindowCatalog& c) { return new StockLedgerWindow(c.context()); });
}

}  // namespace morvantis::inventory
