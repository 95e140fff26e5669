#include "finance/rebates/rebate_windows.h"

#include "finance/rebates/rebate_rates_window.h"

namespace morvantis::finance::rebates {

void register_rebate_windows(session::WindowCatalog& catalog) { register_rebate_rate_window(catalog); }

}  // namespace morvantis::finance::rebates
