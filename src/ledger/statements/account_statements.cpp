#include "ledger/statements/account_statements.h"

namespace morvantis::ledger::statements {

RefreshOutcome refresh_expense_statement(db::Connection&, const ProgressReport&) { return {}; }
RefreshOutcome refresh_non_operating_statement(db::Connection&, const ProgressReport&) { return {}; }
RefreshOutcome refresh_other_receivables(db::Connection&, const ProgressReport&) { return {}; }
RefreshOutcome refresh_other_payables(db::Connection&, const ProgressReport&) { return {}; }
RefreshOutcome refresh_general_ledger(db::Connection&, const ProgressReport&) { return {}; }
RefreshOutcome refresh_detail_ledger(db::Connection&, const ProgressReport&) { return {}; }
std::vector<TotalBox> detail_ledger_totals(db::Connection&) { return {}; }

}  // namespace morvantis::ledger::statements
