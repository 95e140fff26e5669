#pragma once
// A small set of base data for the demonstration account set that the first
// run prepares: warehouses, regions, categories, departments, employees,
// suppliers, customers, goods with prices, a price list, summaries and an
// opening stock (not yet started), and rebate rates. New account sets start
// empty; only the default demonstration set gets these rows.
namespace morvantis::db {
class Connection;
}

namespace morvantis::basedata {

// Adds the rows in one transaction; does nothing when the account set
// already holds goods. Throws db::DbError when a row is refused.
void load_demo_data(db::Connection& connection);

}  // namespace morvantis::basedata
