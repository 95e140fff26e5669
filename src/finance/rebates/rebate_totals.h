#pragma once
// The rebate totals of one kind, one row per partner name of its result
// table: opening rebate, purchase or sales amount, rebate earned, rebate
// settled (reward goods and rebate offsets) and the rebate still owed.
//
// One transaction: the totals table is re-created and filled, or nothing
// changes. Throws db::DbError.
#include "finance/rebates/rebate_kinds.h"

namespace morvantis::db {
class Connection;
}
namespace morvantis::finance::rebates {

void total_rebates(db::Connection& connection, const RebateKind& kind);

}  // namespace morvantis::finance::rebates
