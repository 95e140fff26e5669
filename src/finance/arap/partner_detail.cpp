#include "finance/arap/partner_detail.h"

namespace morvantis::finance::arap {

// Placeholder until the detail lands.
void build_partner_detail(db::Connection&, PartnerSide, std::string_view) {}

}  // namespace morvantis::finance::arap
