#pragma once
// The running-balance detail of one supplier (`yfkmx`) or one customer
// (`yskmx`): its opening row, then its posted stock documents, payments or
// receipts and current-account expenses, each with the balance after it.
//
// The rows come in six groups, each by document number: the opening rows,
// the posted deliveries, the settling payments or receipts, the posted
// returns, the offsetting payments or receipts, the current-account
// expenses; the hidden column `ID` numbers them in that order, and the
// balance runs down it. A missing amount counts as 0. The detail counts what
// the partner's statistic row counts (partner_sources.h), so with one
// opening row it ends on that row's `ye`.
//
// One transaction: the detail table is re-created from its `gridoption`
// rows and filled for the one partner, or nothing changes. No lock: the
// reads are of one partner's rows. Throws metadata::MetadataError when the table
// cannot be made, db::DbError when a read or write fails.
#include <string_view>

#include "finance/arap/partner_sources.h"

namespace morvantis::db {
class Connection;
}
namespace morvantis::finance::arap {

// Rebuilds the detail table of `side` for the partner `code` (as shown in
// the statistic's first column, trimmed by the caller; bound, never spelled
// into a statement). An empty code gives the rows that carry no partner code.
void build_partner_detail(db::Connection& connection, PartnerSide side, std::string_view code);

// For the detail window: the table of a side ("yfkmx", "yskmx"), the title
// before the code ("应付明细：", "应收明细："), and the hidden column its
// rows are listed by.
std::string_view partner_detail_table(PartnerSide side);
std::string_view partner_detail_title(PartnerSide side);
inline constexpr std::string_view kPartnerDetailOrderColumn = "ID";

}  // namespace morvantis::finance::arap
