#include "finance/rebates/rebate_totals.h"

namespace morvantis::finance::rebates {

// Placeholder until the totals land.
void total_rebates(db::Connection&, const RebateKind&) {}

}  // namespace morvantis::finance::rebates
