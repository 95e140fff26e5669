#include "ledger/statements/slow_stock_report.h"

namespace morvantis::ledger::statements {

RefreshOutcome refresh_slow_stock(db::Connection&, const ProgressReport&) { return {}; }

}  // namespace morvantis::ledger::statements
