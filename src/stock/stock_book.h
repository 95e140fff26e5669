#pragma once
// The stock book: the one owner of the stock balance `spdamx` and the stock
// ledger `sptz`, and of their lock. Every writer of stock (posting and
// unposting, cost adjustment, stock count, replay, recalculation, system
// start) writes them only through here and takes the lock only through
// lock_stock_book; reports, queries and pickers read them where they are.
//
// Transaction: every write runs inside the caller's transaction (the
// posting driver's, or the writer's own db::Transaction), after
// lock_stock_book, which holds the book against other clients' stock writes
// until that transaction ends: stock writes run one after another, so the
// ledger's `id` order is the order in which balances moved. Nothing here
// asks or shows anything. Refusals: none of its own; a value a column
// cannot keep fails with db::DbError and the caller's transaction rolls
// back.
//
// The balance rows one operation moves are read and written a set at a
// time (BalanceBook): every row of the operation's warehouse-goods pairs in
// one select (and the goods master of the pairs that have none in another),
// the movements applied in memory by the balance rules (stock_balance.h),
// then the updates of every moved row (db::RowUpdates) and one insert of the
// new rows, sent together.
//
// A pair is found as the database compares names: warehouse and goods model
// trimmed, ASCII letter case and trailing blanks ignored; when the table
// holds two rows of one pair, the first by `id` is the one that moves.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/decimal.h"
#include "platform/db/connection.h"
#include "stock/stock_balance.h"

namespace morvantis::stock {

// Locks the stock book (balances and ledger) for the caller's transaction:
// its writers' named section (db::Connection::lock_named_section), which
// keeps waiting no one but another writer of the stock book. What a writer
// reads to move, it reads with the rows locked (BalanceBook::Load::ToMove),
// so that a write of them that does not go through here (the SQL box)
// waits for its end rather than fall between its read and its write. The
// system start, its undoing and the period roll-over, which rewrite the
// whole book, lock its tables as well, keeping every other writer out.
// On a database kept read-only it refuses at once (db::require_writable),
// before the writer's guards read anything.
void lock_stock_book(db::Connection& connection);

// The tables every movement rewrites rows of (the balances; the ledger only
// grows), for the storage that keeps room for rewrites.
std::vector<std::string> tables_rewritten_by_movements();

// The book's tables, the balances and the ledger, for the begin of a
// writer's transaction (db::Connection::begin(tables)): a change of either
// by another client then makes the writer begin again before anything of
// it runs.
std::vector<std::string> stock_book_tables();

// One row of the stock ledger `sptz`.
struct LedgerEntry {
    db::Value ck{};   // the warehouse
    db::Value zy{};   // the ledger kind ("出仓蓝单", "成本调整", ...)
    db::Value dh{};   // the document, and the document it came from
    db::Value ydh{};
    db::Value xh{};   // the goods model
    db::Value sl{};   // quantity, unit price and amount of the movement
    db::Value dj{};
    db::Value je{};
    // The running balance after the row; 0 as posting writes it: the replay
    // sets it.
    db::Value jcsl = Decimal();
    db::Value jcdj = Decimal();
    db::Value jcje = Decimal();
    db::Value xh_id{};  // the source row's ID
    db::Value cbdj{};   // the unit cost an issue went out at; null for others
    bool mirror = false;  // `frz`: an unposting's mirror row
};

// Appends rows to the stock ledger (db::Connection::insert_rows), in their
// order. Returns how many.
std::int64_t append_ledger(db::Connection& connection, std::vector<LedgerEntry> entries);
// The same rows as statements appended to a batch (db::Connection::
// append_inserts), to send with the writer's other statements.
std::int64_t append_ledger(const db::Connection& connection, std::vector<LedgerEntry> entries,
                           std::vector<db::Connection::BatchStatement>& statements);

// The running balance (jcsl, JCDj, jcje) of one ledger row, as the replay
// computed it.
struct LedgerRunningBalance {
    std::int64_t id = 0;
    Decimal jcsl, jcdj, jcje;
};
// Writes the running balances of the rows (in the engine's cheaper form, see
// db::RowUpdates), in the caller's transaction or one of its own. Returns
// the rows written.
std::int64_t write_running_balances(db::Connection& connection, const std::vector<LedgerRunningBalance>& rows);

// The current quantity, amount and unit cost of one balance row, as the
// recalculation found them in its ledger.
struct RecalculatedBalance {
    std::int64_t id = 0;
    Decimal xysl, xyje, xydj;
};
// Writes them, one statement a row sent together. Returns the rows written.
std::int64_t write_recalculated_balances(db::Connection& connection,
                                         const std::vector<RecalculatedBalance>& balances);

// The stock count's marks on the balance rows: every row unmarked ('0'),
// then the counted pairs marked ('1'); statements to send with the count's
// balance updates.
void append_count_marks_cleared(std::vector<db::Connection::BatchStatement>& statements);
void append_counted_mark(std::vector<db::Connection::BatchStatement>& statements, const std::string& warehouse,
                         const std::string& goods);

// The system start: every balance takes its opening figures (qcsl, qcdj,
// qcje) as current, the period's receipts and issues 0, and the ledger gets
// one opening row (`ledger_kind`) for each balance row, in `id` order, its
// running balance the opening one.
void open_stock_book(db::Connection& connection, const std::string& ledger_kind);
// The un-start: every balance figure 0 and the whole ledger deleted.
void clear_stock_book(db::Connection& connection);
// The period roll-over: every balance takes its current figures (xysl,
// xydj, xyje, nulls passed on) as opening ones, the period's receipts and
// issues 0; the ledger is deleted (its identity goes on counting) and gets
// one opening row (`ledger_kind`) for each balance row, as the system start
// writes them.
void roll_stock_book(db::Connection& connection, const std::string& ledger_kind);

// The descriptive columns a new balance row copies from its source (a
// document line, or the product of an assembly or split header).
struct GoodsAttributes {
    std::optional<std::string> pp, gg, sh, jb, dw;
};

struct StoredBalance {
    std::optional<std::int64_t> id;  // nullopt: a new row, not stored yet
    std::string ck;                  // trimmed
    std::string xh;                  // trimmed
    std::string stored_xh;           // the goods model as the stored row spells it
    // New rows only: what they are created with (the goods master's limits,
    // supplier and remark; 0, 0, "", "" without one).
    GoodsAttributes attributes;
    Decimal kcxx, kcsx;
    std::string gys, bz;

    Balance figures;
    std::optional<std::string> rq;  // set when a movement dates the row
    bool moved = false;

    bool is_new() const { return !id; }
};

class BalanceBook {
public:
    // Asks for the row of warehouse and goods (trimmed here); the attributes
    // are those a new row takes when the pair has none.
    void want(const std::string& warehouse, const std::string& goods, const GoodsAttributes& attributes);
    // Reads every wanted pair's row (one indexed lookup a pair where a
    // statement costs no round trip, else one statement for all). ToMove,
    // for a writer that moves them: the rows locked until the transaction
    // ends (db::Connection::locking_select), and the goods master of the
    // pairs without one read in another statement; StoredOnly: the stored
    // rows alone, as they are. With `stored`, the result of a
    // stored_rows_of select that covers every wanted pair, the pairs' rows
    // are taken from it instead of read.
    enum class Load { ToMove, StoredOnly };
    void load(db::Connection& connection, Load what = Load::ToMove, const db::ResultSet* stored = nullptr);
    // Where a statement costs a round trip: the select of the stored rows of
    // every pair whose goods model is one that the select `goods` gives and
    // whose warehouse one that `warehouses` gives (each a select of one text
    // column, such as a document's lines' goods; their parameters in
    // `params`, in order), names matched as key_of matches them, the rows
    // locked as load()'s ToMove locks them. Sent with the selects those
    // come from, before the pairs are known, it saves load() its own round
    // trip. Without `locked`, the rows read as they are (a check before
    // anything is written: load()'s StoredOnly).
    static db::Connection::BatchStatement stored_rows_of(const db::Connection& connection, const std::string& goods,
                                                         const std::string& warehouses, db::Params params,
                                                         bool locked = true);

    // The row of a wanted pair after load(), stored or new.
    StoredBalance& row(const std::string& warehouse, const std::string& goods);
    // The stored row of a pair, nullptr when it has none (after load()).
    const StoredBalance* stored(const std::string& warehouse, const std::string& goods) const;

    // The statements that store the moved rows that exist (db::RowUpdates:
    // a statement a row on the embedded engine, one update from a list of
    // their figures on the server).
    void append_updates(db::Connection& connection, std::vector<db::Connection::BatchStatement>& statements) const;
    // Inserts the moved rows that are new (db::Connection::insert_rows).
    // Returns how many.
    std::int64_t insert_new_rows(db::Connection& connection) const;
    // The same as statements appended to a batch. Returns how many rows.
    std::int64_t append_new_rows(const db::Connection& connection,
                                 std::vector<db::Connection::BatchStatement>& statements) const;

private:
    using Key = std::pair<std::string, std::string>;  // folded warehouse, folded goods
    static Key key_of(const std::string& warehouse, const std::string& goods);

    std::map<Key, StoredBalance> rows_;
    std::vector<Key> order_;  // wanted order: new rows are inserted in it
};

}  // namespace morvantis::stock
