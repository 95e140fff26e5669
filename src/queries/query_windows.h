#pragma once
// Registers the query window `cx` and the query result window `cxjg` on the
// program's window catalogue; both are child windows of the main window.
namespace morvantis::shell {
class WindowCatalog;
}

namespace morvantis::queries {

void register_query_windows(shell::WindowCatalog& catalog);

}  // namespace morvantis::queries
