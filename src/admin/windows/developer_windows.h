#pragma once
// Registers the metadata editor, account-set list and table-transfer windows.
namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::admin {

void register_developer_windows(session::WindowCatalog& catalog);

}  // namespace morvantis::admin
