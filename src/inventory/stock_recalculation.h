#pragma once
// The stock recalculation (重新计算库存): every stock balance row (`spdamx`)
// gets the current quantity, amount and unit cost (`xysl`, `xyje`, `xydj`)
// that the replay of its ledger ends on (inventory/stock_replay.h), and
// every ledger row (`sptz`) its running balance. A balance row whose pair
// has no ledger row gets 0, 0, 0; no other column of a balance row is
// touched.
//
// One pass over the ledger: the balance rows are taken a group at a time in
// the order of goods model and warehouse, and the ledger rows of the same
// range of pairs are read in one statement ordered by goods model,
// warehouse and posting order, so the work grows with the ledger's rows,
// never with a statement per pair. Ledger rows of pairs that have no
// balance row are replayed as well.
//
// Each group of balance rows is one transaction, with the balance table
// locked as postings lock it (so no posting appends to a pair between the
// read and the write): each pair is done completely or not at all. Only
// the rows whose stored figures differ are written, so a second run writes
// nothing. The progress callback is asked after each group; a false answer
// stops the run there, every group before it done and every group after it
// untouched. A database error rolls back the group it happened in and is
// thrown; the groups before it stay done, and running again completes the
// work.
#include <cstdint>
#include <functional>

namespace morvantis::db {
class Connection;
}

namespace morvantis::inventory {

// done and total balance rows; false stops the run.
using RecalculationProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

struct RecalculationResult {
    std::int64_t balance_rows = 0;       // balance rows recalculated
    std::int64_t balance_rows_changed = 0;  // of those, rows whose figures changed
    std::int64_t ledger_rows = 0;        // ledger rows replayed
    std::int64_t ledger_rows_changed = 0;   // of those, rows whose running balance changed
    bool cancelled = false;
};

inline constexpr int kRecalculationGroup = 200;

// Throws db::DbError.
RecalculationResult recalculate_stock_balances(db::Connection& connection, const RecalculationProgress& progress = {},
                                               int balance_rows_per_group = kRecalculationGroup);

}  // namespace morvantis::inventory
