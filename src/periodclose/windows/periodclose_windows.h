#pragma once
// Registers the period-close and archive windows on the program's window
// catalogue.
namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::periodclose {

void register_periodclose_windows(session::WindowCatalog& catalog);

}  // namespace morvantis::periodclose
