/*
 * Turns ledger rows into steps on a running balance and writes back the running figures that
 * differ. Rows are read by position into LedgerEntry, PairReplay::step applies them by kind, and
 * replay_row collects the mismatches for one write at the end. The recalculation feeds rows in as
 * they are read, while the replay of a single pair loads them first; both go through replay_row.
 * PairReplay carries state from row to row, so each pair needs a fresh one and its rows in id
 * order.
 */
#include "inventory/stock_replay.h"

#include <algorithm>

#include "common/text.h"
#include "platform/db/connection.h"
#include "stock/ledger_movements.h"
#include "stock/stock_book.h"

namespace morvantis::inventory {

namespace {

// A stored value of another scale is rounded before comparing, so 5 matches 5.00. NULL never
// matches, not even 0.
bool stores_at_scale(const std::optional<Decimal>& stored, const Decimal& value, int places) {
    if (!stored) return false;
    return stored->scale() == places ? *stored == value : stored->rounded(places) == value;
}

bool same_count_posting(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    std::string x = a ? *a : std::string(), y = b ? *b : std::string();
    return database_text_equal(x, y);
}

}  // namespace

bool stores(const LedgerEntry& row, const RunningBalance& running) {
    return stores_at_scale(row.jcsl, running.jcsl, 2) && stores_at_scale(row.jcdj, running.jcdj, 6) &&
           stores_at_scale(row.jcje, running.jcje, 2);
}

void apply_count(stock::Balance& balance, const Decimal& quantity, const Decimal& amount, bool book_difference) {
    if (book_difference) {
        stock::take_count(balance, quantity, amount);
        return;
    }
    Decimal q = quantity.rounded(2), a = amount.rounded(2);
    balance.xysl = q;
    balance.xyje = a;
    // The quotient uses the rounded figures: 10.00 for 3 pieces gives 3.333333.
    if (auto cost = a.divided(q, 6)) balance.xydj = *cost;
}

std::optional<RunningBalance> PairReplay::step(const LedgerEntry& row) {
    const std::string_view kind = trimmed_view(row.kind);
    if (kind == stock::kOpeningStockLedger) {
        balance_ = {row.jcsl.value_or(Decimal()).rounded(2), row.jcdj.value_or(Decimal()).rounded(6),
                    row.jcje.value_or(Decimal()).rounded(2), {}, {}, {}, {}};
        count_.reset();
        started_ = true;
        return running();
    }
    Decimal quantity = row.quantity.value_or(Decimal());
    Decimal amount = row.amount.value_or(Decimal());
    if (kind == stock::kStockCountLedger) {
        // `started_` is read before this row sets it, so a count that opens the pair keeps
        // book_difference false for all its rows.
        if (!count_ || !same_count_posting(count_->number, row.number)) count_ = Count{balance_, started_, row.number, {}, {}};
        if (row.jcsl && row.jcje) {
            // The count posting stored the pair's count so far on the row:
            // it holds, also when two postings follow each other unnumbered.
            count_->quantity = *row.jcsl;
            count_->amount = *row.jcje;
        } else {
            count_->quantity += quantity;
            count_->amount += amount;
        }
        // Each row of a count is applied to the balance before the count, not to the previous
        // row's result. With a book of 10 and rows counting 4 and 8, the second row sets 12 and
        // books a surplus of 2; applied to the 4 it would book 8.
        balance_ = count_->before;
        apply_count(balance_, count_->quantity, count_->amount, count_->book_difference);
        started_ = true;
        return running();
    }
    std::optional<stock::MovementKind> movement = stock::ledger_movement(kind);
    // This returns before `count_` is reset, so a row of unknown kind between two rows of one
    // count does not split it.
    if (!movement) return std::nullopt;
    stock::apply(balance_, {*movement, quantity, amount, row.cost, row.reversal});
    count_.reset();
    started_ = true;
    return running();
}

// Every field must be set here, as the entry may still hold the previous row's values.
void read_ledger_entry(const db::TypedRow& row, LedgerEntry& entry) {
    entry.id = row.integer(0).value_or(0);
    entry.kind.assign(row.text(1));
    if (row.is_null(2))
        entry.number.reset();
    else if (entry.number)
        entry.number->assign(trimmed_view(row.text(2)));
    else
        entry.number.emplace(trimmed_view(row.text(2)));
    entry.quantity = row.decimal(3);
    entry.amount = row.decimal(4);
    entry.cost = row.decimal(5);
    entry.reversal = row.integer(6).value_or(0) == 1;
    entry.jcsl = row.decimal(7);
    entry.jcdj = row.decimal(8);
    entry.jcje = row.decimal(9);
}

LedgerEntry ledger_entry(const db::TypedRow& row) {
    LedgerEntry entry;
    read_ledger_entry(row, entry);
    return entry;
}

std::vector<LedgerEntry> read_pair_ledger(db::Connection& connection, std::string_view warehouse,
                                          std::string_view goods) {
    std::vector<LedgerEntry> entries;
    connection.query_typed(std::string("select ") + kLedgerColumns + " from sptz where xh=? and ck=? order by id",
                           {trim(goods), trim(warehouse)},
                           [&](const db::TypedRow& row) { entries.push_back(ledger_entry(row)); });
    return entries;
}

void replay_row(PairReplay& replay, const LedgerEntry& row, std::vector<RowRewrite>* changed) {
    std::optional<RunningBalance> running = replay.step(row);
    // Without `changed` the replay only computes the balance.
    if (running && changed && !stores(row, *running)) changed->push_back({row.id, *running});
}

stock::Balance replay_entries(const std::vector<LedgerEntry>& rows, std::vector<RowRewrite>* changed) {
    PairReplay replay;
    for (const LedgerEntry& row : rows) replay_row(replay, row, changed);
    return replay.balance();
}

std::int64_t write_running_balances(db::Connection& connection, const std::vector<RowRewrite>& rewrites) {
    std::vector<stock::LedgerRunningBalance> rows;
    rows.reserve(rewrites.size());
    for (const RowRewrite& rewrite : rewrites)
        rows.push_back({rewrite.id, rewrite.running.jcsl, rewrite.running.jcdj, rewrite.running.jcje});
    return stock::write_running_balances(connection, rows);
}

PairReplayResult replay_stock_ledger(db::Connection& connection, std::string_view warehouse, std::string_view goods) {
    db::Transaction transaction(connection);
    stock::lock_stock_book(connection);
    std::vector<LedgerEntry> rows = read_pair_ledger(connection, warehouse, goods);
    std::vector<RowRewrite> changed;
    PairReplayResult result;
    result.balance = replay_entries(rows, &changed);
    result.rows = static_cast<std::int64_t>(rows.size());
    result.rewritten = write_running_balances(connection, changed);
    // The result is returned only after the commit, so a failure on the way leaves the caller with
    // an exception and no balance.
    transaction.commit();
    return result;
}

}  // namespace morvantis::inventory
