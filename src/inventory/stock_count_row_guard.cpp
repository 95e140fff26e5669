/*
 * Returns a callback that lets writes other than updates, and updates whose key is no integer,
 * pass before the lock is taken, and throws on an update of a posted row.
 */
#include "inventory/stock_count_row_guard.h"

#include "inventory/stock_count_posting.h"
#include "platform/db/errors.h"
#include "stock/stock_book.h"

namespace morvantis::inventory {

db::WriteGuard posted_count_row_guard() {
    return [](db::Connection& connection, const db::RowWrite& write) {
        if (write.kind != db::RowWrite::Kind::Update) return;
        auto id = write.key.integer();
        if (!id) return;
        stock::lock_stock_book(connection);
        if (stock_count_row_posted(connection, *id)) throw db::WriteRefused(kPostedRowMessage);
    };
}

}  // namespace morvantis::inventory
