#pragma once
// Registers the windows of the inventory management on the program's window
// catalogue: the inventory ledger's condition window, stock list and ledger.
namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::inventory {

void register_inventory_windows(session::WindowCatalog& catalog);

}  // namespace morvantis::inventory
