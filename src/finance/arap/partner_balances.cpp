#include "finance/arap/partner_balances.h"

namespace morvantis::finance::arap {

// Placeholder until the rebuild lands.
void rebuild_partner_balances(db::Connection&) {}

}  // namespace morvantis::finance::arap
