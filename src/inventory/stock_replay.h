#pragma once
// The replay of the stock ledger `sptz` of one goods model in one warehouse:
// its rows walked in posting order (`id`), each applied to a balance that
// starts from nothing, and each row's running balance (`jcsl`, `JCDj`,
// `jcje`) rewritten with the figures after it. The inventory ledger replays
// the pair the operator opens; the stock recalculation replays every pair.
//
// A row moves the balance as its posting moved it, through the same balance
// rules (stock/stock_balance.h) and the same table of ledger kinds
// (stock/ledger_movements.h), so a replay ends on the balance the postings
// stored:
// - the opening stock ("期初库存") sets the balance to its own running
//   figures, with the period receipts and issues at 0;
// - a stock count ("盘点表") sets the quantity and amount to the counted
//   figures and the unit cost to their quotient (kept when the counted
//   quantity is 0), booking the difference as a receipt or an issue of the
//   period unless the count opened the pair. The count posting stores on
//   each row the pair's count so far (`jcsl`, `jcje`): those hold. A row
//   without them counts its own `sl` and `je`, summed over the rows of one
//   count, which follow each other with the same `dh` (none at all counts
//   as the same);
// - every other kind the postings write is a movement (receipt, issue at a
//   cost, issue at its amount, a split's product, a cost change): applied
//   with its quantity, amount, the unit cost it recorded (`cbdj`; without
//   one an issue goes out at the running cost) and whether an unposting
//   appended it (`frz` 1);
// - a blank, NULL or unknown kind moved nothing: the row keeps what it
//   stores and the next row continues from the balance before it.
// An empty `sl` or `je` counts as 0.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/decimal.h"
#include "platform/db/typed_row.h"
#include "stock/ledger_movements.h"
#include "stock/stock_balance.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::inventory {


// One ledger row as the replay reads it.
struct LedgerEntry {
    std::int64_t id = 0;
    std::string kind;                   // `zy` as stored
    std::optional<std::string> number;  // `dh`
    std::optional<Decimal> quantity;    // `sl`
    std::optional<Decimal> amount;      // `je`
    std::optional<Decimal> cost;        // `cbdj`
    bool reversal = false;              // `frz` = 1
    // The running balance as stored: NULL reads as nothing stored.
    std::optional<Decimal> jcsl, jcdj, jcje;
};

// The running balance of a row: quantity, unit cost and amount after it.
struct RunningBalance {
    Decimal jcsl;
    Decimal jcdj;
    Decimal jcje;
    bool operator==(const RunningBalance&) const = default;
};

// Whether the row stores exactly these running figures (at the columns' scales).
bool stores(const LedgerEntry& row, const RunningBalance& running);

// A stock count of one pair applied to its balance: quantity and amount
// become the counted ones, the unit cost their quotient (kept when the
// quantity is 0); with `book_difference` the change is booked as the period
// receipts (counted at least the book quantity) or issues (less).
void apply_count(stock::Balance& balance, const Decimal& quantity, const Decimal& amount, bool book_difference);

// The walk over one pair's rows in posting order.
class PairReplay {
public:
    // Applies the next row; the running balance after it, nullopt for a row
    // that moved nothing (it keeps what it stores).
    std::optional<RunningBalance> step(const LedgerEntry& row);
    const stock::Balance& balance() const { return balance_; }
    RunningBalance running() const { return {balance_.xysl, balance_.xydj, balance_.xyje}; }

private:
    struct Count {
        stock::Balance before;
        bool book_difference = false;
        std::optional<std::string> number;
        Decimal quantity;
        Decimal amount;
    };

    stock::Balance balance_;
    bool started_ = false;        // a row moved the balance
    std::optional<Count> count_;  // the count the last moving row belonged to
};

// The columns a replay reads, in the order ledger_entry() takes them: the
// row read by position, straight into its fields.
inline constexpr const char* kLedgerColumns = "id, zy, dh, sl, je, cbdj, frz, jcsl, JCDj, jcje";
LedgerEntry ledger_entry(const db::TypedRow& row);
// The same, into an entry kept from the row before: a read of every row of
// the ledger fills one entry over and over.
void read_ledger_entry(const db::TypedRow& row, LedgerEntry& entry);

// The rows of a pair in posting order, warehouse and goods bound as given
// (trimmed here), compared as the database compares names.
std::vector<LedgerEntry> read_pair_ledger(db::Connection& connection, std::string_view warehouse,
                                          std::string_view goods);

// A replay of rows already read; `changed` collects, in order, the rows
// whose stored running balance differs from the replayed one.
struct RowRewrite {
    std::int64_t id = 0;
    RunningBalance running;
};
// The next row of a replay; when its stored running balance differs from
// the replayed one, the row is appended to `changed` (when given).
void replay_row(PairReplay& replay, const LedgerEntry& row, std::vector<RowRewrite>* changed);
stock::Balance replay_entries(const std::vector<LedgerEntry>& rows, std::vector<RowRewrite>* changed = nullptr);

// Writes the running balances of the rows through the stock book, in the
// caller's transaction (or one of its own). Returns the rows written.
std::int64_t write_running_balances(db::Connection& connection, const std::vector<RowRewrite>& rewrites);

struct PairReplayResult {
    stock::Balance balance;  // after the last row; all 0 without rows
    std::int64_t rows = 0;     // ledger rows of the pair
    std::int64_t rewritten = 0;  // rows whose running balance changed
};

// Replays the ledger of one warehouse and goods model (trimmed) and writes
// the running balances that changed. One transaction (joining the caller's)
// with the balance table locked as postings lock it, so no posting appends
// to the pair between the read and the write. Throws db::DbError; nothing
// is written then.
PairReplayResult replay_stock_ledger(db::Connection& connection, std::string_view warehouse, std::string_view goods);

}  // namespace morvantis::inventory
