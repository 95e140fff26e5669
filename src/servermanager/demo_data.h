#pragma once
// The rows of the demonstration account set: warehouses (the main one named
// 主仓库), regions, categories, departments, employees, suppliers,
// customers (of the classes the rebates and the sales reports read), goods
// with prices, a price list, summaries, an opening stock
// (not yet started), opening receivables and payables, rebate rates, the
// ledger's opening balances that agree with them, and the company's record.
// New account sets start empty; only the demonstration set gets these rows.
namespace morvantis::db {
class Connection;
}

namespace morvantis::servermanager {

// Adds the rows in one transaction (joining the caller's); does nothing
// when the account set already holds goods. Throws db::DbError when a row
// is refused.
void load_demo_data(db::Connection& connection);

}  // namespace morvantis::servermanager
