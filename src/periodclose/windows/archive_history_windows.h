#pragma once
// Registers the archive history window.
namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::periodclose {

void register_archive_history_window(session::WindowCatalog& catalog);

}  // namespace morvantis::periodclose
