#pragma once
// The slow-moving stock report (`jyb`): the stock of the warehouse "积压仓"
// by goods model, with its share of the model's stock in all warehouses.
// One transaction. Throws db::DbError.
#include "ledger/statements/statement_refresh.h"

namespace morvantis::db {
class Connection;
}
namespace morvantis::ledger::statements {

RefreshOutcome refresh_slow_stock(db::Connection& connection, const ProgressReport& progress);

}  // namespace morvantis::ledger::statements
