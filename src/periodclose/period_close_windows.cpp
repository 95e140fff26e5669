#include "periodclose/period_close_windows.h"

#include "session/window_catalog.h"

namespace morvantis::periodclose {

// Placeholder until the windows land.
void register_period_close_windows(session::WindowCatalog&) {}

}  // namespace morvantis::periodclose
