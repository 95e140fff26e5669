#include "periodclose/archive_history_windows.h"

#include "session/window_catalog.h"

namespace morvantis::periodclose {

// Placeholder until the windows land.
void register_archive_history_window(session::WindowCatalog&) {}

}  // namespace morvantis::periodclose
