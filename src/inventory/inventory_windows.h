#pragma once
// Registers the windows of the inventory management on the program's window
// catalogue: the inventory ledger's condition window, stock list and ledger.
namespace morvantis::shell {
class WindowCatalog;
}

namespace morvantis::inventory {

void register_inventory_windows(shell::WindowCatalog& catalog);

}  // namespace morvantis::inventory
