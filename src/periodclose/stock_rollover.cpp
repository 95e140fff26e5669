/*
 * Hands the stock step to the stock book's own roll-over, run for `kOpeningStockLedger`.
 */
#include "periodclose/stock_rollover.h"

#include "stock/ledger_movements.h"
#include "stock/stock_book.h"

namespace morvantis::periodclose {

void roll_stock_balances(db::Connection& connection) {
    stock::roll_stock_book(connection, stock::kOpeningStockLedger);
}

}  // namespace morvantis::periodclose
