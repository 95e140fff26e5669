#pragma once
// The pivots of the posted stock-out lines: the gross-margin table
// (`毛利表`, brand rows by department) and the three sales performance
// tables (`分销商业绩表`, `门市业绩表`, `工程部业绩表`, partner or department
// rows by brand). A refresh re-creates its table, one "M" column per name
// found, with its gridoption rows, in one transaction. Throws db::DbError.
#include <string>
#include <string_view>

#include "ledger/statements/statement_refresh.h"

namespace morvantis::db {
class Connection;
}
namespace morvantis::ledger::statements {

enum class SalesPivot { Distributor, Shop, Project };

RefreshOutcome refresh_margin_pivot(db::Connection& connection, const ProgressReport& progress);
RefreshOutcome refresh_sales_pivot(db::Connection& connection, SalesPivot pivot, const ProgressReport& progress);

// The select that shows a pivot table as it now stands, each "M" column
// under its bare name. `table` is one of the four pivot tables.
std::string pivot_display_select(db::Connection& connection, std::string_view table);

}  // namespace morvantis::ledger::statements
