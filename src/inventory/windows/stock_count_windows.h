#pragma once
// Registers the count sheet (frmpdb) and the reasonable stock (frmhlkc) on
// the program's window catalogue; their menu entries and navigation spots
// check the rights "盘点表" and "合理库存" before opening them.
namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::inventory {

void register_stock_count_windows(session::WindowCatalog& catalog);

}  // namespace morvantis::inventory
