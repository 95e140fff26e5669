#include "ledger/statements/balance_statements.h"

namespace morvantis::ledger::statements {

RefreshOutcome refresh_balance_sheet(db::Connection&, const ProgressReport&) { return {}; }
RefreshOutcome refresh_income_statement(db::Connection&, const ProgressReport&) { return {}; }

}  // namespace morvantis::ledger::statements
