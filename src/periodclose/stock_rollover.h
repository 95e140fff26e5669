#pragma once
// The stock step of the business period close: the current stock of every
// balance row becomes its opening stock, the period's receipts and issues 0,
// and the stock ledger starts again with one opening row ("期初库存") per
// balance row, written as the system start writes them.
//
// Transaction: the stock book's own, nested in the close's when it runs
// inside one; the stock book is locked against other clients' postings until
// the outermost transaction ends. No refusal; a failure throws db::DbError
// and changes nothing.
namespace morvantis::db {
class Connection;
}
namespace morvantis::periodclose {

void roll_stock_balances(db::Connection& connection);

}  // namespace morvantis::periodclose
