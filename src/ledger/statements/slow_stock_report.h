#pragma once
// The slow-moving stock report (`jyb`): the stock of the warehouse "积压仓"
// by goods model, with its share of the model's stock in all warehouses
// ("0.00"; 0.00 where the model's stock sums to 0) and a blank handling
// remark. Computes first (two reads, the totals grouped), then empties and
// fills `jyb` in one transaction; no lock, no refusal, no progress text.
// Done message "数据重建完成。". Throws db::DbError.
#include "ledger/statements/statement_refresh.h"

namespace morvantis::db {
class Connection;
}
namespace morvantis::ledger::statements {

RefreshOutcome refresh_slow_stock(db::Connection& connection, const ProgressReport& progress);

}  // namespace morvantis::ledger::statements
