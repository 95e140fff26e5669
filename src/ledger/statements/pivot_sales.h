#pragma once
// The sales performance pivots computed from the posted normal-sale lines
// with a brand: the amounts (sum of je) of each row key (a distributor, a
// shop, a project customer) by brand, a total per row and a total row.
// Reads only; ONE grouped query over the lines.
#include "ledger/statements/pivot_reports.h"
#include "ledger/statements/pivot_table_write.h"

namespace morvantis::ledger::statements {

PivotBuild compute_sales_pivot(db::Connection& connection, SalesPivot pivot, const ProgressReport& progress);

}  // namespace morvantis::ledger::statements
