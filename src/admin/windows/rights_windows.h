#pragma once
// Registers the rights, usage-log and company windows.
namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::admin {

void register_rights_windows(session::WindowCatalog& catalog);

}  // namespace morvantis::admin
