#pragma once
// The gross-margin pivot (`毛利表`) computed from the posted normal-sale
// lines that name a department and a brand: per brand and department the
// revenue (sum of je), the cost (sum of cbdj × sl), the profit (revenue −
// cost, empty when either is) and the margin ratio, with the category
// subtotals. Reads only; ONE grouped query over the lines.
#include "ledger/statements/pivot_table_write.h"
#include "ledger/statements/statement_refresh.h"

namespace morvantis::ledger::statements {

inline constexpr const char* kMarginPivotTable = "毛利表";

PivotBuild compute_margin_pivot(db::Connection& connection, const ProgressReport& progress);

}  // namespace morvantis::ledger::statements
