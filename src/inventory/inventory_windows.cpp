/*
 * Ties three window names to the code that builds each window; the catalogue is given factories,
 * so no window is made while registering.
 */
#include "inventory/inventory_windows.h"

#include "inventory/inventory_ledger_window.h"
#include "queries/query_window.h"
#include "shell/window_catalog.h"

namespace morvantis::inventory {

void register_inventory_windows(shell::WindowCatalog& catalog) {
    catalog.add(kStockConditionWindow, [](shell::WindowCatalog& c) { return make_stock_condition_window(c); });
    catalog.add(kStockListWindow, [](shell::WindowCatalog& c) { return new StockListWindow(c); });
    catalog.add(kStockLedgerWindow, [](shell::WindowCatalog& c) { return new StockLedgerWindow(c.context()); });
}

}  // namespace morvantis::inventory
