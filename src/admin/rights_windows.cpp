#include "admin/rights_windows.h"

#include "session/window_catalog.h"

namespace morvantis::admin {

// Placeholder until the windows land.
void register_rights_windows(session::WindowCatalog&) {}

}  // namespace morvantis::admin
