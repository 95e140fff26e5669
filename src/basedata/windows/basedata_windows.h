#pragma once
// Registers the base-data list windows on the program's window catalogue,
// one factory per row of the list table, by the window's name.
namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::basedata {

void register_basedata_windows(session::WindowCatalog& catalog);

}  // namespace morvantis::basedata
