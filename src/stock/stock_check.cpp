/*
 * Turns wanted quantities into shortage messages by comparing them with stored balances.
 * line_stock_needs builds the needs from a document's lines; stock_shortfalls registers them all
 * in one balance book, loads it once and judges each need from memory. check_stock runs the same
 * comparison and keeps just the messages.
 */
#include "stock/stock_check.h"

#include "common/text.h"
#include "kinds/document_kind.h"
#include "platform/db/connection.h"
#include "stock/stock_book.h"

namespace morvantis::stock {

std::vector<std::optional<std::string>> stock_shortfalls(db::Connection& connection,
                                                         const std::vector<StockNeed>& needs,
                                                         const db::ResultSet* stored) {
    std::vector<std::optional<std::string>> shortfalls;
    if (needs.empty()) return shortfalls;
    // The balances of all needs in one statement (the first row of a pair by
    // `id`, as the balance store finds it).
    BalanceBook balances;
    for (const StockNeed& need : needs) balances.want(need.warehouse, need.goods, {});
    balances.load(connection, BalanceBook::Load::StoredOnly, stored);
    for (const StockNeed& need : needs) {
        std::string warehouse = trim(need.warehouse);
        std::string goods = trim(need.goods);
        const StoredBalance* balance = balances.stored(warehouse, goods);
        // Added before any test so that entry i always belongs to need i; a covered need leaves it
        // as nullopt.
        shortfalls.emplace_back();
        if (!balance) {
            shortfalls.back() = "型号：" + goods + "在仓库:" + warehouse + " 没有进销记录！";
            continue;
        }
        // A balance without a quantity holds nothing.
        const Decimal& on_hand = balance->figures.xysl;
        // Strictly below: a need of 10 with 10 on hand passes. Nothing is deducted between needs,
        // so two needs of 6 against 10 both pass.
        if (on_hand < need.quantity)
            shortfalls.back() = "库存不足！型号：" + trim(balance->stored_xh) + "的库存为：" + format_amount(on_hand);
    }
    return shortfalls;
}

std::vector<std::string> check_stock(db::Connection& connection, const std::vector<StockNeed>& needs) {
    std::vector<std::string> messages;
    // The loop keeps the returned vector alive, so its strings can be moved out.
    for (std::optional<std::string>& shortfall : stock_shortfalls(connection, needs))
        if (shortfall) messages.push_back(std::move(*shortfall));
    return messages;
}

std::vector<StockNeed> line_stock_needs(db::Connection& connection, const kinds::DocumentKind& kind,
                                        const std::string& number, const std::optional<std::string>& warehouse) {
    std::vector<StockNeed> needs;
    auto lines = connection.query(
        "select xh, ck, sl from " + connection.quote_identifier(kind.lines_table) + " where dh=? order by ID",
        {trim(number)});
    // Presence decides, not content: a given but empty warehouse still replaces the line's own.
    for (const db::Row& line : lines.rows)
        needs.push_back({warehouse ? *warehouse : line[1].text(), line[0].text(), line[2].decimal_or_zero()});
    return needs;
}

}  // namespace morvantis::stock
