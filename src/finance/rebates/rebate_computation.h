#pragma once
// The rebate run of one kind: the kind's lines summed per day, each daily
// sum credited to the one rate key that fits it best, each key given the
// rate of the bracket its accumulated amount falls into, and the keys
// collapsed into the kind's result table.
//
// One transaction: the daily sums, accumulators and result table are
// re-created and filled, or nothing changes. The notices of daily sums no
// rate takes are returned, in order, for the window to show after the run
// has committed. Throws db::DbError.
#include <string>
#include <vector>

#include "finance/rebates/rebate_kinds.h"

namespace morvantis::db {
class Connection;
}
namespace morvantis::finance::rebates {

struct RebateRun {
    // "日期：…在返利率管理中未定义，该记录被忽略", one per daily sum no rate takes.
    std::vector<std::string> notices;
};

RebateRun compute_rebates(db::Connection& connection, const RebateKind& kind);

}  // namespace morvantis::finance::rebates
