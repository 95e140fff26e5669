#pragma once
// The statements made of one row per account of a group of the chart, each
// figure a formula over the balance columns: the expense statement
// (`费用表`), the non-operating statement (`营业外收支表`), the other
// receivables and payables (`qtysk`, `qtyfk`), the general ledger (`zflz`)
// and the detail ledger (`mxflz`, its totals in `mxflzhj`). Each refresh
// computes, then rewrites its table in one transaction. Throws db::DbError.
#include <vector>

#include "ledger/statements/statement_refresh.h"

namespace morvantis::db {
class Connection;
}
namespace morvantis::ledger::statements {

RefreshOutcome refresh_expense_statement(db::Connection& connection, const ProgressReport& progress);
RefreshOutcome refresh_non_operating_statement(db::Connection& connection, const ProgressReport& progress);
RefreshOutcome refresh_other_receivables(db::Connection& connection, const ProgressReport& progress);
RefreshOutcome refresh_other_payables(db::Connection& connection, const ProgressReport& progress);
RefreshOutcome refresh_general_ledger(db::Connection& connection, const ProgressReport& progress);
RefreshOutcome refresh_detail_ledger(db::Connection& connection, const ProgressReport& progress);

// The detail ledger's four total boxes as `mxflzhj` holds them (0 when it
// has no row).
std::vector<TotalBox> detail_ledger_totals(db::Connection& connection);

}  // namespace morvantis::ledger::statements
