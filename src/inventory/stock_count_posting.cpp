/*
 * Posts the rows of pdb that are not yet posted, in one transaction under the stock book's lock.
 * Rows are grouped by warehouse and goods, and each group's counted sums are set against the book
 * balance; the results go into the count rows, the balances and the ledger. Groups are handled in
 * order of first appearance, but the ledger is written in row ID order. Each pair is announced to
 * the balance book with want() and loaded before row() is asked for it.
 */
#include "inventory/stock_count_posting.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "common/text.h"
#include "kinds/posting_state.h"
#include "platform/db/connection.h"
#include "stock/stock_book.h"
#include "stock/stock_balance.h"

namespace morvantis::inventory {

namespace {

struct CountRow {
    std::int64_t id = 0;
    std::string ck, xh;  // trimmed
    Decimal sjsl, sjdj, sjje;  // an empty value counts as 0
};

// The rows of one pair in ID order, with their sums.
struct CountPair {
    // Borrowed pointers into the vector of count rows, which must not grow or be moved while the
    // pairs are in use.
    std::vector<const CountRow*> rows;
    Decimal quantity, amount;
};

using PairKey = std::pair<std::string, std::string>;  // folded as the balance book folds them

// Spellings that differ only in case, such as "A1" and "a1", give one key; the rows themselves
// keep the spelling they were entered with.
PairKey count_pair_key(const std::string& ck, const std::string& xh) { return {ascii_lower(ck), ascii_lower(xh)}; }

std::vector<CountRow> unposted_count_rows(db::Connection& connection) {
    std::vector<CountRow> rows;
    for (const db::Row& r : connection.query("select ID, ck, xh, sjsl, sjdj, sjje, rzzt from pdb order by ID").rows) {
        // The state is judged here and not in the query, so that kinds::is_posted_state decides it
        // both for posting and for stock_count_row_posted.
        if (kinds::is_posted_state(r[6].text())) continue;
        rows.push_back({r[0].integer().value_or(0), trim(r[1].text()), trim(r[2].text()), r[3].decimal_or_zero(),
                        r[4].decimal_or_zero(), r[5].decimal_or_zero()});
    }
    return rows;
}

// The goods master's texts of the counted goods: what a new balance row
// copies (a null column stays unset; goods missing from the master get
// empty texts).
std::map<std::string, stock::GoodsAttributes> counted_goods_texts(db::Connection& connection) {
    std::map<std::string, stock::GoodsAttributes> texts;
    auto text = [](const db::Value& v) { return v.is_null() ? std::optional<std::string>() : v.text(); };
    // emplace keeps the first entry of a key, so among goods whose names fold alike the one with
    // the lowest ID supplies the texts.
    for (const db::Row& g :
         connection.query("select xh, pp, GG, SH, JB, DW from spda where xh in (select xh from pdb) order by ID").rows)
        texts.emplace(ascii_lower(trim(g[0].text())),
                      stock::GoodsAttributes{text(g[1]), text(g[2]), text(g[3]), text(g[4]), text(g[5])});
    return texts;
}

}  // namespace

StockCountPostResult post_stock_count(db::Connection& connection, const CountProgress& progress) {
    db::Transaction transaction(connection);
    // Taken before the rows are read, so that another posting under the same lock cannot post them
    // in between.
    stock::lock_stock_book(connection);
    const std::vector<CountRow> rows = unposted_count_rows(connection);
    if (rows.empty()) {
        transaction.commit();  // nothing written: only the reads end
        throw NothingToPost();
    }

    std::map<PairKey, CountPair> pairs;
    std::vector<PairKey> order;  // first appearance, by ID
    for (const CountRow& row : rows) {
        PairKey key = count_pair_key(row.ck, row.xh);
        // try_emplace leaves an existing pair as it is, and the flag it returns lets each key into
        // the order once.
        auto [it, added] = pairs.try_emplace(key);
        if (added) order.push_back(key);
        it->second.rows.push_back(&row);
        it->second.quantity += row.sjsl;
        it->second.amount += row.sjje;
    }

    const auto master = counted_goods_texts(connection);
    const stock::GoodsAttributes not_in_master{"", "", "", "", ""};
    stock::BalanceBook balances;
    for (const PairKey& key : order) {
        // The spelling of the pair's first row stands for the whole pair, here and in the later
        // calls on the book.
        const CountRow& first = *pairs.at(key).rows.front();
        auto found = master.find(key.second);
        balances.want(first.ck, first.xh, found == master.end() ? not_in_master : found->second);
    }
    balances.load(connection);

    std::vector<db::Connection::BatchStatement> statements;
    // Old marks are cleared in the first batch and the new ones set in the last; the other way
    // round the clearing could wipe the marks of this count.
    stock::append_count_marks_cleared(statements);
    std::vector<stock::LedgerEntry> ledger;
    ledger.reserve(rows.size());
    StockCountPostResult result;
    // Entries arise pair by pair but are wanted by ID, so they wait here under their row's ID.
    std::map<std::int64_t, stock::LedgerEntry> ledger_of_row;
    for (const PairKey& key : order) {
        const CountPair& pair = pairs.at(key);
        const CountRow& first = *pair.rows.front();
        // An empty callback is skipped; otherwise it runs once for each pair, inside the open
        // transaction.
        if (progress) progress(first.xh);
        stock::StoredBalance& balance = balances.row(first.ck, first.xh);
        // A copy, because the stored figures are changed after the loop while the differences must
        // be measured against the balance as it was before.
        const stock::Balance book = balance.figures;

        // The running balance of the pair's ledger rows: the counted stock so
        // far, valued as the count values it.
        stock::Balance running = book;
        Decimal quantity, amount;
        // take_count gets the sums up to this row, not the row's own figures: counts of 4 and 3
        // are passed as 4, then 7.
        for (const CountRow* row : pair.rows) {
            quantity += row->sjsl;
            amount += row->sjje;
            stock::take_count(running, quantity, amount);
            ledger_of_row[row->id] = {.ck = row->ck,
                                      .zy = stock::kStockCountLedger,
                                      .xh = row->xh,
                                      .sl = row->sjsl.rounded(2),
                                      .dj = row->sjdj.rounded(6),
                                      .je = row->sjje.rounded(2),
                                      .jcsl = running.xysl,
                                      .jcdj = running.xydj,
                                      .jcje = running.xyje,
                                      .xh_id = row->id};
            // Only the pair's first row is set against the book; the others compare with 0, so
            // that the differences add up. With 10 on the books and counts of 4 and 3 they are 4 -
            // 10 = -6 and 3 - 0 = 3, together -3, which is 7 - 10.
            const bool compared = row == pair.rows.front();
            const Decimal zmsl = compared ? book.xysl : Decimal();
            const Decimal zmdj = compared ? book.xydj : Decimal();
            const Decimal zmje = compared ? book.xyje : Decimal();
            statements.push_back({"update pdb set zmsl=?, zmdj=?, zmje=?, yksl=?, ykje=?, rzzt=? where ID=?",
                                  {zmsl, zmdj, zmje, (row->sjsl - zmsl).rounded(2), (row->sjje - zmje).rounded(2),
                                   kinds::kPosted, row->id}});
        }
        // The stored balance takes the pair's totals in one step, and the change this returns is
        // summed over the pairs for the result.
        result.change += stock::take_count(balance.figures, pair.quantity, pair.amount);
        balance.moved = true;
        ++result.pairs;
        if (balance.is_new()) ++result.new_pairs;
        result.rows += static_cast<int>(pair.rows.size());
    }
    // rows is in ID order, which sets the order of the ledger; the entries are moved out, so the
    // map is not to be read afterwards.
    for (const CountRow& row : rows) ledger.push_back(std::move(ledger_of_row.at(row.id)));

    balances.append_updates(connection, statements);
    connection.execute_batch(statements);
    balances.insert_new_rows(connection);
    // The marks wait until the new balance rows are inserted, since a pair new to the book has no
    // row to mark before that.
    std::vector<db::Connection::BatchStatement> flags;
    for (const PairKey& key : order) {
        const CountRow& first = *pairs.at(key).rows.front();
        stock::append_counted_mark(flags, first.ck, first.xh);
    }
    connection.execute_batch(flags);
    stock::append_ledger(connection, std::move(ledger));
    // Count rows, balances, marks and ledger entries are committed together here, so none of them
    // can stand without the others.
    transaction.commit();
    return result;
}

bool stock_count_row_posted(db::Connection& connection, std::int64_t id) {
    auto found = connection.query("select rzzt from pdb where ID=?", {id});
    // An ID that is not in pdb gives false, just as an unposted row does.
    return !found.rows.empty() && kinds::is_posted_state(found.rows[0][0].text());
}

}  // namespace morvantis::inventory
