#include "finance/rebates/rebate_rates_window.h"

namespace morvantis::finance::rebates {

// Placeholder until the window lands.
void register_rebate_rate_window(session::WindowCatalog&) {}

}  // namespace morvantis::finance::rebates
