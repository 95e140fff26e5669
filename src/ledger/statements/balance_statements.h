#pragma once
// The balance sheet (`负债表`) and the income statement (`损益表`): their
// lines and formulas are data of the account set; a refresh evaluates every
// formula cell that has a value (lines in ID order, from one read of the
// chart) and writes only the value cells, rounded to the places the column
// keeps; a cell without a formula keeps its value.
//
// Progress: "系统正在计算:" and the line's texts ("资产" + "和" + "负债及损益"
// when both have one; "项目"). Notices: the evaluator's messages, one per
// bad formula, in order; the bad formula's partial total is written like
// any other.
//
// Transaction and lock: the reads first, then every write in one
// transaction (joining the caller's); no lock, no refusal. Throws
// db::DbError, and then nothing is written.
#include "ledger/statements/statement_refresh.h"

namespace morvantis::db {
class Connection;
}
namespace morvantis::ledger::statements {

RefreshOutcome refresh_balance_sheet(db::Connection& connection, const ProgressReport& progress);
RefreshOutcome refresh_income_statement(db::Connection& connection, const ProgressReport& progress);

}  // namespace morvantis::ledger::statements
