#pragma once
// Registers the backup, restore and data-clearing windows.
namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::admin {

void register_backup_windows(session::WindowCatalog& catalog);

}  // namespace morvantis::admin
