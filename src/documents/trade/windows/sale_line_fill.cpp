/*
 * Fills a stock-out line in three steps: the goods record is found and copied, the issue cost is
 * set to 0, and the default sale price is looked up and assigned. The steps change the line in
 * memory and a single store at the end writes it. The caller must have an open account connection,
 * since the price lookup dereferences it unchecked.
 */
#include "documents/trade/windows/sale_line_fill.h"

#include "common/text.h"
#include "kinds/document_kinds.h"
#include "kinds/stock_facet.h"
#include "platform/db/connection.h"
#include "platform/ui/messages.h"
#include "rules/rule_host.h"
#include "session/login_context.h"

namespace morvantis::documents {

forms::FillOutcome fill_stockout_line_from_goods(session::LoginContext& context, rules::LineHost& line,
                                                 const std::string& document_name, const std::string& customer_code,
                                                 const std::string& issue_type, const std::string& warehouse,
                                                 const forms::GoodsQuery& query, forms::CodeEntry entry) {
    forms::FoundGoods found = forms::find_goods_record(context, line, query, entry);
    // Nothing has been copied yet, so the line keeps its old values when the goods are not found.
    if (found.outcome != forms::FillOutcome::Filled) return found.outcome;
    forms::copy_goods_record(line, found.record, "");
    // The issue cost that posting fills in starts at 0.
    const kinds::DocumentKind* kind = kinds::find_kind_by_settings_name(document_name);
    // Skipped for an unknown settings name or a kind that keeps no issue cost.
    if (kind && kind->issue_cost) forms::assign_line_value(line, kind->issue_cost->line_caption, db::Value(0));

    // The goods model as the record holds it.
    const std::string model = found.record.empty() ? std::string() : found.record.front().text();
    try {
        if (auto price = default_stockout_price(*context.account_connection, document_name, customer_code, issue_type,
                                                warehouse, model))
            forms::assign_line_value(line, price->caption, price->price);
    } catch (const std::exception& e) {
        // Drops the copied goods values and the zero cost as well, so no half-filled line remains
        // behind the message.
        line.discard_line_changes();
        ui::messages().info(std::string("读取出仓单价失败：") + e.what());
        return forms::FillOutcome::Failed;
    }
    return forms::store_filled_line(line);
}

}  // namespace morvantis::documents
