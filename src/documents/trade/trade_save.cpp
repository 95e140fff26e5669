#include "documents/trade/trade_save.h"

#include "common/text.h"
#include "forms/records/document_header.h"
#include "forms/records/document_lines.h"
#include "kinds/document_kind.h"
#include "kinds/posting_state.h"
#include "kinds/sale_forms.h"
#include "kinds/stock_facet.h"
#include "platform/db/connection.h"
#include "stock/stock_check.h"
#include "rules/rule_outcome.h"

namespace morvantis::documents {

const char* floor_price_column(const std::string& department) {
    std::string d = trim(department);
    if (d.find("零售") != std::string::npos) return "sj1";
    if (d == "分销部") return "sj2";
    if (d == "工程部") return "sj3";
    if (d == "家装部") return "sj4";
    return nullptr;
}

namespace {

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
        Decimal quantity = line.at(1).decimal_or_zero();
        if (quantity > Decimal(0)) quantity = -quantity;
        Decimal amount = (quantity * line.at(2).decimal_or_zero()).rounded(2);
        connection.execute("update " + table + " set sl = ?, je = ? where ID = ?",
                           {quantity.rounded(2), amount, line.at(0)});
    }
}

}  // namespace

SaleCheck check_sale_lines(db::Connection& connection, const kinds::DocumentKind& kind,
                           const TradeHeaderValues& values) {
    SaleCheck check;
    const bool prices = kind.rules.checks_sale_prices, stock = kind.rules.checks_stock;
    if ((!prices && !stock) || !is_normal_document(kind, values)) return check;
    const char* floor_column =
        prices && values.sale_form == kinds::kNormalSale ? floor_price_column(values.department) : nullptr;
    auto lines = connection.query(
        "select xh, sl, dj from " + connection.quote_identifier(kind.lines_table) + " where dh = ? order by ID",
        {values.number});
    for (auto& line : lines.rows) {
        std::string goods = line.at(0).is_null() ? std::string(" ") : trim(line.at(0).text());
        Decimal quantity = line.at(1).decimal_or_zero().rounded(6);
        Decimal price = line.at(2).decimal_or_zero().rounded(6);
        if (floor_column) {
            auto record = connection.query(std::string("select xh, ") + floor_column + " from spda where xh = ?", {goods});
            if (!record.rows.empty() && !record.rows.front().at(1).is_null()) {
                Decimal floor = record.rows.front().at(1).decimal_or_zero();
                if (price < floor) {
                    check.messages.push_back("低于按规定的价格：规格：" + trim(record.rows.front().at(0).text()) +
                                             "单价：" + record.rows.front().at(1).text());
                    check.refused = true;
                    return check;
                }
            }
        }
        if (!stock) continue;
        for (auto& message : stock::check_stock(connection, {{values.warehouse, goods, quantity}})) {
            check.messages.push_back(message);
            check.short_of_stock = true;
        }
    }
    return check;
}

rules::RuleOutcome store_trade_document(const rules::RuleContext& context, const kinds::DocumentKind& kind,
                                        forms::HeaderValues& header, bool lines_shown,
                                        const TradeHeaderValues& values) {
    db::Connection& connection = *context.connection;
    const std::string& number = values.number;
    db::Transaction transaction(connection);
    // Posted by another client since the window's check: nothing is written.
    kinds::lock_unposted_document(connection, kind, number, kinds::kPostedNoSaveMessage);
    if (kind.issue_cost)
        connection.execute("update " + connection.quote_identifier(kind.lines_table) + " set " +
                               connection.quote_identifier(kind.issue_cost->line_price) + " = 0 where dh = ?",
                           {number});
    if (kind.rules.negates_returns && is_return(kind, values)) negate_return_lines(connection, kind, number);
    forms::delete_blank_lines(connection, kind, kind.rules.blank_lines_on_save, number);
    rules::RuleOutcome changes = forms::total_document_header(context, kind, header, lines_shown, number);
    changes.append(forms::save_document(context, kind, header, number));
    transaction.commit();
    return changes;
}

}  // namespace morvantis::documents
