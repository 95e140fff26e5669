#pragma once
// The running-balance detail of one supplier (`yfkmx`) or one customer
// (`yskmx`): its opening row, then its posted stock documents, payments or
// receipts and current-account expenses, each with the balance after it.
//
// One transaction: the detail table is re-created from its `gridoption`
// rows and filled for the one partner, or nothing changes. Throws db::DbError.
#include <string_view>

namespace morvantis::db {
class Connection;
}
namespace morvantis::finance::arap {

enum class PartnerSide { Supplier, Customer };

// Rebuilds the detail table of `side` for the partner `code` (as shown in
// the statistic's first column, trimmed by the caller).
void build_partner_detail(db::Connection& connection, PartnerSide side, std::string_view code);

}  // namespace morvantis::finance::arap
