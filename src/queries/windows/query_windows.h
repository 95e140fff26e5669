#pragma once
// Registers the query window `cx`, the query result window `cxjg`, the
// statistics window `tj`, its result window `tjjg` and the four fixed-table
// dialogs on the program's window catalogue; all are child windows of the
// main window.
class QWidget;

namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::queries {

void register_query_windows(session::WindowCatalog& catalog);

// Shows a window and makes it the active one, inside the main window's
// client area or as a window of its own.
void bring_window_to_front(QWidget* window);

}  // namespace morvantis::queries
