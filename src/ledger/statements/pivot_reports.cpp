#include "ledger/statements/pivot_reports.h"

namespace morvantis::ledger::statements {

RefreshOutcome refresh_margin_pivot(db::Connection&, const ProgressReport&) { return {}; }
RefreshOutcome refresh_sales_pivot(db::Connection&, SalesPivot, const ProgressReport&) { return {}; }
std::string pivot_display_select(db::Connection&, std::string_view) { return {}; }

}  // namespace morvantis::ledger::statements
