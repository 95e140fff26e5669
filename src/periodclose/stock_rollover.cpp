#include "periodclose/stock_rollover.h"

#include "basedata/system_start.h"
#include "posting/stock_book.h"

namespace morvantis::periodclose {

void roll_stock_balances(db::Connection& connection) {
    posting::roll_stock_book(connection, basedata::kOpeningStockKind);
}

}  // namespace morvantis::periodclose
