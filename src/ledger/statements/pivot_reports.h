#pragma once
// The pivots of the posted stock-out lines: the gross-margin table
// (`毛利表`, brand rows by department) and the three sales performance
// tables (`分销商业绩表`, `门市业绩表`, `工程部业绩表`, partner or department
// rows by brand). A refresh computes first (one grouped read of the lines),
// then re-creates its table, one "M" column per name found, with a hidden
// `ID` and its gridoption rows, in one transaction that locks the old table
// (pivot_table_write.h). Names are trimmed, taken as one whatever their
// letter case, and sorted.
// Refusals, before any write (refreshed false, the text in `refusal`):
// "无出货记录！" when no line counts; a name that cannot be a column (over 20
// characters with its "M", holding blanks, or repeating another column such
// as M合计 or the key column) or a row key longer than its column (brand 40,
// partner or department 30), named in the text. Throws db::DbError.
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
// under its bare name, the rows in the order the refresh wrote them (by
// `ID`). `table` is one of the four pivot tables; throws db::DbError
// (NotFound) when it is missing.
std::string pivot_display_select(db::Connection& connection, std::string_view table);

}  // namespace morvantis::ledger::statements
