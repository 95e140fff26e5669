#pragma once
// The rebate totals of one kind, one row per partner name of its result
// table: the opening rebate (`yffl` of the partner's first opening row, by
// `ID`; 0 without one), the purchase or sales amount and the rebate earned
// (sums of the result), the rebate settled (the kind's reward-goods lines
// and rebate offsets, with their stored sign, whatever their date or
// posting state) and the rebate still owed, opening + earned - settled
// (empty when the earned rebate is). The partner's name is looked up
// trimmed, as the database compares text; names are never spelled into a
// statement. Each source is read with one grouped query.
//
// One transaction, no lock: the totals table is re-created from its
// gridoption rows and filled, or nothing changes. Throws metadata::MetadataError
// when the table has no gridoption rows, db::DbError when a statement fails.
#include "finance/rebates/rebate_kinds.h"

namespace morvantis::db {
class Connection;
}
namespace morvantis::finance::rebates {

void total_rebates(db::Connection& connection, const RebateKind& kind);

}  // namespace morvantis::finance::rebates
