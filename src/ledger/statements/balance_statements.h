#pragma once
// The balance sheet (`负债表`) and the income statement (`损益表`): their
// lines and formulas are data of the account set; a refresh evaluates every
// formula cell that has a value and writes only the value cells, in one
// transaction. Throws db::DbError.
#include "ledger/statements/statement_refresh.h"

namespace morvantis::db {
class Connection;
}
namespace morvantis::ledger::statements {

RefreshOutcome refresh_balance_sheet(db::Connection& connection, const ProgressReport& progress);
RefreshOutcome refresh_income_statement(db::Connection& connection, const ProgressReport& progress);

}  // namespace morvantis::ledger::statements
