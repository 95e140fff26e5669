#include "finance/arap/arap_windows.h"

namespace morvantis::finance::arap {

// Placeholder until the window lands.
void register_arap_windows(session::WindowCatalog&) {}

}  // namespace morvantis::finance::arap
