#pragma once
// Registers the administration windows on the program's window catalogue.
namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::admin {

void register_admin_windows(session::WindowCatalog& catalog);

}  // namespace morvantis::admin
