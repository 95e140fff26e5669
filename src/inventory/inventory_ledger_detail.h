#pragma once
// The rows of the inventory ledger detail (`frmkctzmxmx`) of one goods model
// in one warehouse, without the window: its stock-ledger rows in posting
// order, each showing what it moved the balance by, so that every running
// balance is the one before it plus what came in less what went out, in
// quantity and in amount. The ledger window lists the select; the tests
// read it.
//
// The running balances (`jcsl`, `JCDj`, `jcje`) are those the replay of the
// pair wrote (stock_replay.h: replay it first). Under the captions of the
// ledger's field rows each row shows:
// - 数量 and 金额: the change of the running quantity and amount from the
//   row before; for a row that goes out (an issue at a cost, an issue at
//   its own amount, a split's product) the other way round, so that it shows
//   what left. A cost adjustment keeps the quantity: it shows 0 and the
//   change of the amount. The opening stock and a stock count show the
//   change they made, as a receipt.
// - 单价: for an issue at a cost and a split's product, the unit cost it
//   went out at (the cost the row keeps, `cbdj`; the running cost after it
//   when the row keeps none), not the document's own price, which a sale
//   records; for every other row the price as recorded.
// The other columns are the stored ones.
//
// Reads only: no transaction and no lock. Throws db::DbError, and
// forms::FormsError when the ledger's field rows cannot make a select.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/value.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::inventory {

// The ledger table, as the detail's field rows name it.
inline constexpr const char* kStockLedgerTable = "sptz";

struct LedgerDetailSelect {
    std::string select;  // the shown columns of the field rows, rows of the pair only, no order
    db::Params params;   // its bound values, the warehouse and the goods model among them
    std::string order;   // posting order
    // The captions of the computed columns with their column's places, to
    // show them as the stored columns read.
    std::vector<std::pair<std::string, int>> computed_places;
};

// The detail of the goods model in the warehouse (both trimmed), compared
// as the database compares names.
LedgerDetailSelect ledger_detail_select(db::Connection& connection, std::string_view warehouse,
                                        std::string_view goods);

}  // namespace morvantis::inventory
