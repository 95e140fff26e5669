#pragma once
// The rebate run of one kind: the kind's lines (deliveries, then returns,
// which lower the sums) summed per day into the daily sums; each daily sum
// credited to the one rate key that fits it best (the validity holds the day,
// same partner code and brand, model and region the same or empty; a given
// model before any model, then a given region before any region, then the
// keys in the order of their columns); each key given the rate of the bracket
// of exactly its key that holds its accumulated amount (lowest bound, then
// lowest `ID`, when several do) and the rebate rate x amount; the keys
// collapsed into the kind's result table, one row per region, partner name,
// brand and model, its rate the rebate over the amount. No period is asked:
// the validity of the rates decides which lines count.
//
// One transaction, no lock: the daily sums, accumulators and result table
// are re-created from their gridoption rows and filled, or nothing changes.
// The notices of daily sums no rate takes are returned in the order of the
// daily sums (by day, then region, partner, brand and model) for the window
// to show after the run has committed. Throws metadata::MetadataError when a table
// has no gridoption rows, db::DbError when a statement fails.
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

// The columns of which a result row is the one row ("dq,gysmc,pp,xh"): what
// the run groups the keys by, and the order the result is read in. The
// result table has no key of its own, and the run writes each row's rate
// after the row: the server would then return the rows in the order of
// those writes, the embedded engine in the order of these columns.
std::string result_key_columns(const RebateKind& kind);

}  // namespace morvantis::finance::rebates
