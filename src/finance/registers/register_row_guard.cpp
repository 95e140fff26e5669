/*
 * Builds a write guard that keeps its own copy of the summed rows and the number prefix, and
 * throws when a booked voucher covers the row being written.
 */
#include "finance/registers/register_row_guard.h"

#include <utility>

#include "ledger/vouchers/voucher_store.h"
#include "platform/db/connection.h"

namespace morvantis::finance {

db::WriteGuard covered_register_row_guard(ledger::SummedRows rows, std::string number_prefix) {
    return [rows = std::move(rows), prefix = std::move(number_prefix)](db::Connection& connection,
                                                                        const db::RowWrite& write) {
        if (write.kind == db::RowWrite::Kind::Insert) return;
        // Inserts have already returned, so only updates and deletes take the voucher lock.
        ledger::lock_voucher_tables(connection);
        const char* action = write.kind == db::RowWrite::Kind::Delete ? "删除" : "修改";
        if (auto refusal = ledger::booked_cover_refusal(connection, rows, prefix, action, write.key))
            throw db::WriteRefused(*refusal);
    };
}

}  // namespace morvantis::finance
