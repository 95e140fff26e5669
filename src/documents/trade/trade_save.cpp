/*
 * Checks the stored lines of a sale against floor prices and stock, and rewrites the lines when a
 * trade document is saved. sale_check_reads decides which checks apply and builds their queries;
 * check_sale_lines runs them and takes the results by position, so the two must agree on order and
 * conditions. store_trade_document leaves the storing to the forms layer and hooks the line
 * rewriting into its transaction.
 */
#include "documents/trade/trade_save.h"

#include <map>

#include "common/text.h"
#include "forms/records/document_header.h"
#include "forms/records/document_lines.h"
#include "kinds/document_kind.h"
#include "kinds/posting_state.h"
#include "kinds/sale_forms.h"
#include "kinds/stock_facet.h"
#include "platform/db/connection.h"
#include "stock/stock_book.h"
#include "stock/stock_check.h"
#include "rules/rule_outcome.h"

namespace morvantis::documents {

// The retail test matches anywhere in the name and comes first; the other departments must match
// exactly after trimming. So 零售一部 gives sj1 and 分销部 gives sj2, while 分销一部 gives nullptr, which
// means no floor price applies.
const char* floor_price_column(const std::string& department) {
    std::string d = trim(department);
    if (d.find("零售") != std::string::npos) return "sj1";
    if (d == "分销部") return "sj2";
    if (d == "工程部") return "sj3";
    if (d == "家装部") return "sj4";
    return nullptr;
}

namespace {

// A kind without a stock facet has no normal type, so it is never normal here and gets no sale
// checks.
bool is_normal_document(const kinds::DocumentKind& kind, const TradeHeaderValues& values) {
    return kind.stock && values.type == kind.stock->normal_type;
}

bool is_return(const kinds::DocumentKind& kind, const TradeHeaderValues& values) {
    return kind.stock && kind.stock->has_types() && values.type == kind.stock->return_type;
}

// A return stores its quantities negative and each amount as quantity times
// price, computed exactly and rounded to the amount's two places.
void negate_return_lines(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number) {
    const std::string table = connection.quote_identifier(kind.lines_table);
    auto lines = connection.query("select ID, sl, dj from " + table + " where dh = ?", {number});
    for (auto& line : lines.rows) {
        // Only a positive quantity is turned, so saving the same return again leaves it negative.
        // A quantity of 3 at 2.50 becomes -3 with the amount -7.50, and a second save gives the
        // same values.
        Decimal quantity = line.at(1).decimal_or_zero();
        if (quantity > Decimal(0)) quantity = -quantity;
        Decimal amount = (quantity * line.at(2).decimal_or_zero()).rounded(2);
        connection.execute("update " + table + " set sl = ?, je = ? where ID = ?",
                           {quantity.rounded(2), amount, line.at(0)});
    }
}

}  // namespace

// An empty result means there is nothing to check. Otherwise the lines come first, then the floors
// if they apply, then the balances if stock is checked; check_sale_lines counts through the
// results in that order.
std::vector<db::Connection::BatchStatement> sale_check_reads(db::Connection& connection,
                                                             const kinds::DocumentKind& kind,
                                                             const TradeHeaderValues& values) {
    const bool prices = kind.rules.checks_sale_prices, stock = kind.rules.checks_stock;
    if ((!prices && !stock) || !is_normal_document(kind, values)) return {};
    const std::string lines = connection.quote_identifier(kind.lines_table);
    std::vector<db::Connection::BatchStatement> reads{
        {"select xh, sl, dj from " + lines + " where dh = ? order by ID", {values.number}}};
    // On the server the goods' floors and the warehouse's balances of every
    // line come with the lines, each one select over the lines' goods.
    if (connection.round_trips_are_cheap()) return reads;
    // Used as a subselect, so the goods needn't be known before the batch is sent; its one
    // parameter is the document number.
    const std::string goods = "select xh from " + lines + " where dh = ?";
    // The condition groups as (prices and normal sale) ? column : nullptr. It must stay the same
    // as the one for floor_column in check_sale_lines, or the results there are read from the
    // wrong position.
    if (const char* floor = prices && values.sale_form == kinds::kNormalSale ? floor_price_column(values.department)
                                                                             : nullptr)
        reads.push_back({std::string("select xh, ") + floor + " from spda where xh in (" + goods + ") order by ID",
                         {values.number}});
    if (stock)
        reads.push_back(stock::BalanceBook::stored_rows_of(connection, goods, "select cast(? as text)",
                                                           {values.number, values.warehouse}, false));
    return reads;
}

SaleCheck check_sale_lines(db::Connection& connection, const kinds::DocumentKind& kind,
                           const TradeHeaderValues& values) {
    SaleCheck check;
    const std::vector<db::Connection::BatchStatement> reads = sale_check_reads(connection, kind, values);
    if (reads.empty()) return check;
    const bool stock = kind.rules.checks_stock;
    // Null when prices aren't checked, the sale form isn't the normal one or the department has no
    // floor column; the price test below is then skipped for the whole document.
    const char* floor_column = kind.rules.checks_sale_prices && values.sale_form == kinds::kNormalSale
                                   ? floor_price_column(values.department)
                                   : nullptr;
    // The server reads the lines, the floors and the balances together.
    const bool together = reads.size() > 1;
    std::vector<db::ResultSet> read = together ? connection.query_batch(reads)
                                               : std::vector<db::ResultSet>{connection.query(reads[0].sql, reads[0].params)};
    struct Line {
        std::string goods;
        Decimal quantity, price;
    };
    std::vector<Line> lines;
    // A null goods code becomes a single space, which matches none of the trimmed keys of
    // floor_of, so such a line has no floor price.
    for (auto& line : read[0].rows)
        lines.push_back({line.at(0).is_null() ? std::string(" ") : trim(line.at(0).text()),
                         line.at(1).decimal_or_zero().rounded(6), line.at(2).decimal_or_zero().rounded(6)});
    // The position of the next unread result; 0 holds the lines. With floors and stock both read,
    // the floors are 1 and the balances 2; without floors the balances are 1.
    std::size_t next = 1;
    // The first record of each goods code, as the code finds it.
    std::map<std::string, db::Row> floor_of;
    if (floor_column && !lines.empty()) {
        db::ResultSet floors;
        if (together) {
            floors = std::move(read[next++]);
        } else {
            db::Params goods;
            std::string marks;
            // Three lines give "?, ?, ?". A code that occurs twice is passed twice, which doesn't
            // change what the in list selects.
            for (const Line& line : lines) {
                marks += marks.empty() ? "?" : ", ?";
                goods.emplace_back(line.goods);
            }
            floors = connection.query(std::string("select xh, ") + floor_column + " from spda where xh in (" + marks +
                                          ") order by ID",
                                      goods);
        }
        // emplace keeps the entry already there, so with the rows ordered by ID the lowest ID wins
        // for a repeated code. Keys are trimmed and lower-cased, as the lookup below does with the
        // line's code.
        for (db::Row& row : floors.rows) floor_of.emplace(ascii_lower(trim(row.at(0).text())), std::move(row));
    } else if (floor_column && together) {
        // With no lines the floors result is unused but still takes its place, so it is stepped
        // over to reach the balances.
        ++next;
    }
    std::vector<std::optional<std::string>> shortfalls;
    if (stock) {
        std::vector<stock::StockNeed> needs;
        // One need per line in line order, because the loop below pairs shortfalls[i] with
        // lines[i].
        for (const Line& line : lines) needs.push_back({values.warehouse, line.goods, line.quantity});
        shortfalls = stock::stock_shortfalls(connection, needs, together ? &read[next] : nullptr);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (floor_column) {
            auto record = floor_of.find(ascii_lower(lines[i].goods));
            if (record != floor_of.end() && !record->second.at(1).is_null()) {
                Decimal floor = record->second.at(1).decimal_or_zero();
                // A price equal to the floor passes: with a floor of 12.50, 12.50 is accepted and
                // 12.49 refused. A missing record or a null floor sets no limit.
                if (lines[i].price < floor) {
                    check.messages.push_back("低于按规定的价格：规格：" + trim(record->second.at(0).text()) +
                                             "单价：" + record->second.at(1).text());
                    check.refused = true;
                    // The first price below its floor ends the check, so later lines are not
                    // looked at; shortage messages of earlier lines stay in the result.
                    return check;
                }
            }
        }
        // A shortage only sets its flag and the loop goes on, so the messages cover each short
        // line. Without a stock check shortfalls is empty and the size test skips this.
        if (i < shortfalls.size() && shortfalls[i]) {
            check.messages.push_back(*shortfalls[i]);
            check.short_of_stock = true;
        }
    }
    return check;
}

namespace {

// The lines as the kind requires: the issue costs it keeps cleared, a
// return's quantities made negative and its amounts recomputed, blank lines
// removed.
void rewrite_lines_for_save(db::Connection& connection, const kinds::DocumentKind& kind,
                            const TradeHeaderValues& values) {
    // Only kinds with an issue cost facet have this column; their line cost goes back to 0 on each
    // save.
    if (kind.issue_cost)
        connection.defer_batch({{"update " + connection.quote_identifier(kind.lines_table) + " set " +
                                     connection.quote_identifier(kind.issue_cost->line_price) + " = 0 where dh = ?",
                                 {values.number}}});
    if (kind.rules.negates_returns && is_return(kind, values)) negate_return_lines(connection, kind, values.number);
    forms::delete_blank_lines(connection, kind, kind.rules.blank_lines_on_save, values.number);
}

}  // namespace

// The rewriting runs as a callback inside the transaction of forms::store_document, so it works on
// the lines in the database under values.number, not on what the window shows. The context's
// connection must not be null, as it is dereferenced at once.
rules::RuleOutcome store_trade_document(const rules::RuleContext& context, const kinds::DocumentKind& kind,
                                        forms::HeaderValues& header, bool lines_shown,
                                        const TradeHeaderValues& values) {
    db::Connection& connection = *context.connection;
    return forms::store_document(context, kind, header, lines_shown, values.number,
                                 [&](db::Transaction&) { rewrite_lines_for_save(connection, kind, values); });
}

}  // namespace morvantis::documents
