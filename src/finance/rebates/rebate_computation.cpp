#include "finance/rebates/rebate_computation.h"

namespace morvantis::finance::rebates {

// Placeholder until the computation lands.
RebateRun compute_rebates(db::Connection&, const RebateKind&) { return {}; }

}  // namespace morvantis::finance::rebates
