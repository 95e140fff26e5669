#include "stock/stock_book.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>

#include "common/text.h"
#include "platform/db/bind_marks.h"
#include "platform/db/row_updates.h"

namespace morvantis::stock {

namespace {

db::Value optional_text(const std::optional<std::string>& text) {
    return text ? db::Value(*text) : db::Value();
}

// "?,?,...": `values` bound once each, padded to a power of two by
// repeating the last, so that a lookup's text is one of a few.
std::string bound_list(const std::set<std::string>& values, db::Params& params) {
    const std::size_t size = db::padded_rows(values.size());
    for (const std::string& value : values) params.emplace_back(value);
    for (std::size_t i = values.size(); i < size; ++i) params.emplace_back(*values.rbegin());
    return db::bind_marks(size);
}

}  // namespace

// A named section, not a lock of the tables: the server's vacuum of the
// balances, which every posting rewrites, runs beside the stock book's
// writers instead of being stopped by each of them.
void lock_stock_book(db::Connection& connection) {
    db::require_writable(connection);
    connection.lock_named_section("stock book");
}

namespace {
// The stock book locked, and every other writer of its tables kept out
// too, for the operations that rewrite the whole book: no other client's
// write of the tables falls between their statements.
void lock_whole_stock_book(db::Connection& connection) {
    lock_stock_book(connection);
    for (const std::string& table : stock_book_tables()) connection.lock_table_for_update(table);
}
}  // namespace

std::vector<std::string> tables_rewritten_by_movements() { return {"spdamx"}; }

namespace {
const std::vector<std::string> kStockLedgerColumns{"ck", "zy",   "dh",   "ydh",  "xh",    "sl",   "dj",
                                                   "je", "jcsl", "JCDj", "jcje", "xh_id", "cbdj", "frz"};
const std::vector<std::string> kNewStockBalanceColumns{
    "ck",   "xh", "pp",   "GG",   "SH",   "JB",   "DW",   "KCXX", "KCSX", "GYS", "BZ",
    "QCSL", "QCDJ", "qcje", "xysl", "xydj", "xyje", "sl1", "je1",  "sl2",  "je2", "rq"};
}  // namespace

namespace {
// The entries as rows of kStockLedgerColumns.
std::vector<db::Row> ledger_rows(std::vector<LedgerEntry> entries) {
    std::vector<db::Row> rows;
    rows.reserve(entries.size());
    for (LedgerEntry& e : entries)
        rows.push_back({std::move(e.ck), std::move(e.zy), std::move(e.dh), std::move(e.ydh), std::move(e.xh),
                        std::move(e.sl), std::move(e.dj), std::move(e.je), std::move(e.jcsl), std::move(e.jcdj),
                        std::move(e.jcje), std::move(e.xh_id), std::move(e.cbdj), db::Value(e.mirror ? 1 : 0)});
    return rows;
}
}  // namespace

std::int64_t append_ledger(db::Connection& connection, std::vector<LedgerEntry> entries) {
    return connection.insert_rows("sptz", kStockLedgerColumns, ledger_rows(std::move(entries)));
}

std::int64_t append_ledger(const db::Connection& connection, std::vector<LedgerEntry> entries,
                           std::vector<db::Connection::BatchStatement>& statements) {
    const auto count = static_cast<std::int64_t>(entries.size());
    connection.append_inserts("sptz", kStockLedgerColumns, ledger_rows(std::move(entries)), statements);
    return count;
}

std::int64_t write_running_balances(db::Connection& connection, const std::vector<LedgerRunningBalance>& rows) {
    if (rows.empty()) return 0;
    db::RowUpdates updates("sptz", "id",
                           {{"jcsl", db::ColumnType::decimal(20, 2)},
                            {"JCDj", db::ColumnType::decimal(20, 6)},
                            {"jcje", db::ColumnType::decimal(20, 2)}});
    // In the ledger's own order: the rows of one page are written one
    // after another, so that a page is changed once, not again each time a
    // pair's walk comes back to it (and written out again in between when
    // the engine's cache is full).
    // Sorted by key and place, the key beside its row: a recalculation
    // sorts a million rows, whose keys would otherwise be fetched from all
    // over memory at each comparison.
    std::vector<std::pair<std::int64_t, const LedgerRunningBalance*>> in_order;
    in_order.reserve(rows.size());
    for (const LedgerRunningBalance& row : rows) in_order.emplace_back(row.id, &row);
    std::sort(in_order.begin(), in_order.end());
    updates.reserve(rows.size());
    for (const auto& [id, row] : in_order) updates.add({id, row->jcsl, row->jcdj, row->jcje});
    return updates.execute(connection);
}

std::int64_t write_recalculated_balances(db::Connection& connection,
                                         const std::vector<RecalculatedBalance>& balances) {
    if (balances.empty()) return 0;
    std::vector<db::Params> updates;
    updates.reserve(balances.size());
    for (const RecalculatedBalance& b : balances) updates.push_back({b.xysl, b.xyje, b.xydj, b.id});
    return connection.execute_many("update spdamx set xysl=?, xyje=?, xydj=? where id=?", updates);
}

void append_count_marks_cleared(std::vector<db::Connection::BatchStatement>& statements) {
    statements.push_back({"update spdamx set flag='0' where flag is null or flag<>'0'", {}});
}

void append_counted_mark(std::vector<db::Connection::BatchStatement>& statements, const std::string& warehouse,
                         const std::string& goods) {
    statements.push_back({"update spdamx set flag='1' where ck=? and xh=?", {warehouse, goods}});
}

namespace {

// One opening ledger row per balance row, in `id` order, its running
// balance the current stock; the system start and the period roll-over
// both begin the ledger with these.
void append_opening_rows(db::Connection& connection, const std::string& ledger_kind) {
    connection.execute(
        "insert into sptz (ck, zy, xh, sl, dj, je, jcsl, JCDj, jcje, xh_id) "
        "select ck, " + connection.typed_parameter(db::ColumnType::text()) + " as zy, xh, xysl as sl, xydj as dj, xyje as je, xysl as jcsl, xydj as JCDj, "
        "xyje as jcje, id as xh_id from spdamx order by id",
        {ledger_kind});
}

}  // namespace

void open_stock_book(db::Connection& connection, const std::string& ledger_kind) {
    db::Transaction transaction(connection);
    lock_whole_stock_book(connection);
    connection.execute(
        "update spdamx set xysl=coalesce(qcsl,0), xydj=coalesce(qcdj,0), xyje=coalesce(qcje,0), "
        "sl1=0, je1=0, sl2=0, je2=0");
    append_opening_rows(connection, ledger_kind);
    transaction.commit();
}

void roll_stock_book(db::Connection& connection, const std::string& ledger_kind) {
    db::Transaction transaction(connection);
    lock_whole_stock_book(connection);
    connection.execute("update spdamx set qcsl=xysl, qcdj=xydj, qcje=xyje, sl1=0, je1=0, sl2=0, je2=0");
    connection.execute("delete from sptz");
    append_opening_rows(connection, ledger_kind);
    transaction.commit();
}

void clear_stock_book(db::Connection& connection) {
    db::Transaction transaction(connection);
    lock_whole_stock_book(connection);
    connection.execute("update spdamx set xysl=0, xydj=0, xyje=0, sl1=0, je1=0, sl2=0, je2=0");
    connection.execute("delete from sptz");
    transaction.commit();
}

BalanceBook::Key BalanceBook::key_of(const std::string& warehouse, const std::string& goods) {
    return {ascii_lower(trim(warehouse)), ascii_lower(trim(goods))};
}

void BalanceBook::want(const std::string& warehouse, const std::string& goods, const GoodsAttributes& attributes) {
    Key key = key_of(warehouse, goods);
    if (rows_.count(key)) return;
    StoredBalance row;
    row.ck = trim(warehouse);
    row.xh = trim(goods);
    row.attributes = attributes;
    rows_.emplace(key, std::move(row));
    order_.push_back(key);
}

namespace {
// The balance columns load() reads, in the order it reads them.
const std::string kBalanceSelect = "select id, ck, xh, xysl, xydj, xyje, sl1, je1, sl2, je2 from spdamx where ";
}  // namespace

db::Connection::BatchStatement BalanceBook::stored_rows_of(const db::Connection& connection, const std::string& goods,
                                                           const std::string& warehouses, db::Params params,
                                                           bool locked) {
    // Names trimmed of blanks and compared without letter case (the
    // columns' citext), as key_of folds them. Each goods model looked up
    // through the index of goods and warehouse, whatever the table's size
    // (the lateral select kept apart by its offset), the warehouses read
    // once: a plan the server keeps, not one it makes again for each
    // document.
    auto folded = [](const std::string& select) {
        return "select distinct cast(btrim(v, ' ' || chr(9)) as citext) as name from (" + select + ") as picked(v)";
    };
    // The rows locked as they are read (load()'s ToMove), or as they are.
    const std::string rows = kBalanceSelect + "xh = g.name and ck = any(array(" + folded(warehouses) + ")) offset 0";
    return {"select b.* from (" + folded(goods) + ") as g cross join lateral (" +
                (locked ? connection.locking_select(rows) : rows) + ") as b order by b.id",
            std::move(params)};
}

void BalanceBook::load(db::Connection& connection, Load what, const db::ResultSet* stored) {
    if (rows_.empty()) return;
    const std::string& columns = kBalanceSelect;
    // An empty column counts as nothing; it is stored as 0 with the move.
    auto fill = [](StoredBalance& row, const db::Row& r) {
        row.id = r[0].integer();
        row.stored_xh = r[2].text();
        row.figures = {r[3].decimal_or_zero(), r[4].decimal_or_zero(), r[5].decimal_or_zero(),
                       r[6].decimal_or_zero(), r[7].decimal_or_zero(), r[8].decimal_or_zero(),
                       r[9].decimal_or_zero()};
    };
    // The rows of a select over many pairs, by id: the first stored row of
    // a pair is its row.
    std::set<Key> found;
    auto take = [&](const db::Row& r) {
        Key key = key_of(r[1].text(), r[2].text());
        auto it = rows_.find(key);
        if (it != rows_.end() && found.insert(key).second) fill(it->second, r);
    };
    if (stored) {
        for (const db::Row& r : stored->rows) take(r);
    } else if (connection.round_trips_are_cheap()) {
        // A lookup a pair through the index of goods and warehouse, prepared
        // once: lists of values in one statement would have the engine build
        // and free a table of its own for each list. The engine compares as
        // key_of folds, so the row found is the pair's.
        static const std::string by_pair = columns + "xh=? and ck=? order by id limit 1";
        const std::string select = what == Load::ToMove ? connection.locking_select(by_pair) : by_pair;
        for (auto& [key, row] : rows_) {
            const db::ResultSet found = connection.query(select, {row.xh, row.ck});
            if (!found.rows.empty()) fill(row, found.rows.front());
        }
    } else {
        std::set<std::string> warehouses, goods;
        for (auto& [key, row] : rows_) {
            warehouses.insert(row.ck);
            goods.insert(row.xh);
        }
        // Each list as one array: the server plans with the values, and a
        // few goods go through the index even while the table is small.
        static const std::string by_lists =
            columns + "xh = any(cast(? as citext[])) and ck = any(cast(? as citext[])) order by id";
        const db::Params params{db::array_parameter({goods.begin(), goods.end()}),
                                db::array_parameter({warehouses.begin(), warehouses.end()})};
        const std::string select = what == Load::ToMove ? connection.locking_select(by_lists) : by_lists;
        for (const db::Row& r : connection.query(select, params).rows) take(r);
    }
    std::set<std::string> missing;
    for (auto& [key, row] : rows_)
        if (row.is_new()) missing.insert(row.xh);
    if (missing.empty() || what == Load::StoredOnly) return;
    db::Params goods_params;
    std::string goods_sql =
        "select xh, KCXX, KCSX, GYS, BZ from spda where xh in (" + bound_list(missing, goods_params) + ") order by ID";
    std::set<std::string> master_found;
    for (const db::Row& g : connection.query(goods_sql, goods_params).rows) {
        std::string folded = ascii_lower(trim(g[0].text()));
        if (!master_found.insert(folded).second) continue;
        for (auto& [key, row] : rows_) {
            if (row.id || key.second != folded) continue;
            row.kcxx = g[1].decimal_or_zero();
            row.kcsx = g[2].decimal_or_zero();
            row.gys = g[3].text();
            row.bz = g[4].text();
        }
    }
}

StoredBalance& BalanceBook::row(const std::string& warehouse, const std::string& goods) {
    auto it = rows_.find(key_of(warehouse, goods));
    if (it == rows_.end()) throw std::logic_error("库存余额未读入: " + warehouse + " " + goods);
    return it->second;
}

const StoredBalance* BalanceBook::stored(const std::string& warehouse, const std::string& goods) const {
    auto it = rows_.find(key_of(warehouse, goods));
    return it == rows_.end() || it->second.is_new() ? nullptr : &it->second;
}

void BalanceBook::append_updates(db::Connection& connection,
                                 std::vector<db::Connection::BatchStatement>& statements) const {
    const db::ColumnType quantity = db::ColumnType::decimal(20, 2), cost = db::ColumnType::decimal(20, 6);
    // A row that no movement dated keeps its date: its date is null.
    db::RowUpdates updates("spdamx", "id",
                           {{"xysl", quantity},
                            {"xydj", cost},
                            {"xyje", quantity},
                            {"sl1", quantity},
                            {"je1", quantity},
                            {"sl2", quantity},
                            {"je2", quantity},
                            {"rq", db::ColumnType::date(), true}});
    for (const Key& key : order_) {
        const StoredBalance& row = rows_.at(key);
        if (!row.moved || row.is_new()) continue;
        const Balance& b = row.figures;
        updates.add({*row.id, b.xysl, b.xydj, b.xyje, b.sl1, b.je1, b.sl2, b.je2, optional_text(row.rq)});
    }
    updates.append_to(connection, statements);
}

std::int64_t BalanceBook::insert_new_rows(db::Connection& connection) const {
    std::vector<db::Connection::BatchStatement> statements;
    const std::int64_t count = append_new_rows(connection, statements);
    connection.execute_batch(statements);
    return count;
}

std::int64_t BalanceBook::append_new_rows(const db::Connection& connection,
                                          std::vector<db::Connection::BatchStatement>& statements) const {
    std::vector<db::Row> rows;
    for (const Key& key : order_) {
        const StoredBalance& row = rows_.at(key);
        if (!row.moved || !row.is_new()) continue;
        const Balance& b = row.figures;
        rows.push_back({row.ck, row.xh, optional_text(row.attributes.pp), optional_text(row.attributes.gg),
                        optional_text(row.attributes.sh), optional_text(row.attributes.jb),
                        optional_text(row.attributes.dw), row.kcxx, row.kcsx, row.gys, row.bz, Decimal(), Decimal(),
                        Decimal(), b.xysl, b.xydj, b.xyje, b.sl1, b.je1, b.sl2, b.je2, optional_text(row.rq)});
    }
    const auto count = static_cast<std::int64_t>(rows.size());
    connection.append_inserts("spdamx", kNewStockBalanceColumns, std::move(rows), statements);
    return count;
}

std::vector<std::string> stock_book_tables() { return {"spdamx", "sptz"}; }

}  // namespace morvantis::stock
