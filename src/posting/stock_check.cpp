/*
 * Tells whether the stock balances cover what a document is about to take out. line_stock_needs()
 * turns the document's lines into needs, and check_stock() compares each need with its balance row
 * and returns a message for each one that fails. An empty list means that no need failed. Both
 * only read.
 */
#include "posting/stock_check.h"

#include "common/text.h"
#include "kinds/document_kind.h"
#include "platform/db/connection.h"

namespace morvantis::posting {

std::vector<std::string> check_stock(db::Connection& connection, const std::vector<StockNeed>& needs) {
    std::vector<std::string> messages;
    for (const StockNeed& need : needs) {
        std::string warehouse = trim(need.warehouse);
        std::string goods = trim(need.goods);
        auto rows =
            connection.query("select xh, ck, xysl from spdamx where ck=? and xh=? order by id", {warehouse, goods});
        if (rows.rows.empty()) {
            messages.push_back("型号：" + goods + "在仓库:" + warehouse + " 没有进销记录！");
            continue;
        }
        // The first row by id is also the one find_or_start_balance() moves.
        const db::Row& balance = rows.rows.front();
        // A balance without a quantity holds nothing.
        Decimal on_hand = balance[2].decimal_or_zero();
        // Exactly enough passes: 5 on hand cover a need of 5, but not 5.01.
        if (on_hand < need.quantity)
            messages.push_back("库存不足！型号：" + trim(balance[0].text()) + "的库存为：" + format_amount(on_hand));
    }
    return messages;
}

std::vector<StockNeed> line_stock_needs(db::Connection& connection, const kinds::DocumentKind& kind,
                                        const std::string& number, const std::optional<std::string>& warehouse) {
    std::vector<StockNeed> needs;
    auto lines = connection.query(
        "select xh, ck, sl from " + connection.quote_identifier(kind.lines_table) + " where dh=? order by ID",
        {trim(number)});
    for (const db::Row& line : lines.rows)
        needs.push_back({warehouse ? *warehouse : line[1].text(), line[0].text(), line[2].decimal_or_zero()});
    return needs;
}

}  // namespace morvantis::posting
