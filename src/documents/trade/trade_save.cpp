#include "documents/trade/trade_save.h"

#include "common/text.h"
#include "documents/trade/trade_kinds.h"
#include "forms/document_busy.h"
#include "forms/document_form.h"
#include "forms/document_header.h"
#include "forms/document_kinds.h"
#include "forms/document_lines.h"
#include "platform/db/connection.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/messages.h"
#include "posting/stock_check.h"
#include "rules/field_rules.h"
#include "shell/login_context.h"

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

// The header field of a caption: the last one that carries it.
int slot_of(const rules::RuleHost& form, const std::string& caption) {
    int found = -1;
    for (int i = 0; i < form.field_count(); ++i)
        if (trim(form.field_caption(i)) == caption) found = i;
    return found;
}

std::string text_of(const rules::RuleHost& form, const std::string& caption) {
    int slot = slot_of(form, caption);
    return slot < 0 ? std::string() : form.field_text(slot);
}

// The selling department: the first shown field captioned 部门; a header
// without one gives its first field.
std::string department_of(const rules::RuleHost& form) {
    for (int i = 0; i < form.field_count(); ++i)
        if (trim(form.field_caption(i)) == "部门" && form.field_visible(i)) return trim(form.field_text(i));
    return form.field_count() > 0 ? trim(form.field_text(0)) : std::string();
}

// A return stores its quantities negative and each amount as quantity times
// price, computed exactly and rounded to the amount's two places.
void negate_return_lines(db::Connection& connection, const std::string& lines_table, const std::string& number) {
    const std::string table = connection.quote_identifier(lines_table);
    auto lines = connection.query("select ID, sl, dj from " + table + " where dh = ?", {number});
    for (auto& line : lines.rows) {
        Decimal quantity = line.at(1).decimal_or_zero();
        if (quantity > Decimal(0)) quantity = -quantity;
        Decimal amount = (quantity * line.at(2).decimal_or_zero()).rounded(2);
        connection.execute("update " + table + " set sl = ?, je = ? where ID = ?",
                           {quantity.rounded(2), amount, line.at(0)});
    }
}

void delete_blank_lines(db::Connection& connection, const std::string& lines_table, const std::string& number) {
    connection.execute("delete from " + connection.quote_identifier(lines_table) +
                           " where (xh is null or pp is null or trim(xh) = '' or trim(pp) = '') and dh = ?",
                       {number});
}

bool validate_header(shell::LoginContext& context, forms::DocumentForm& form) {
    const forms::DocumentKind& kind = form.document_kind();
    context.validation_passed = true;
    context.current_table_name = kind.header_table;
    context.caller_form = form.widget();
    rules::PagedRecordAccess header(form.header_control().recordset());
    return rules::run_validation_pass(context, form, &header, kind.header_table, rules::masks::kStockDocumentSave);
}

// The totals from the stored lines, the header and the copy into the lines;
// false (and the caller's transaction left to roll back) when the totals
// cannot be computed.
bool store_document(shell::LoginContext& context, forms::DocumentForm& form, const std::string& number) {
    const forms::DocumentKind& kind = form.document_kind();
    if (!rules::recalc_header_totals_from_db(context, form, kind.lines_table, number, rules::masks::kHeaderTotals))
        return false;
    forms::save_document(context, kind, form, number);
    return true;
}

// The minimum price rule and the stock check of a stock-out's stored lines.
// False when a price below the floor ends the save (its message shown);
// `short_of_stock` tells whether a line lacked stock (each shortage shown).
bool check_stock_out_lines(db::Connection& connection, const rules::RuleHost& form, const std::string& number,
                           const std::string& warehouse, bool& short_of_stock) {
    const bool normal_sale = trim(text_of(form, "销货形式")) == kNormalSale;
    const char* floor_column = floor_price_column(department_of(form));
    auto lines = connection.query("select xh, sl, dj from CCD2 where dh = ? order by ID", {number});
    for (auto& line : lines.rows) {
        std::string goods = line.at(0).is_null() ? std::string(" ") : trim(line.at(0).text());
        Decimal quantity = line.at(1).decimal_or_zero().rounded(6);
        Decimal price = line.at(2).decimal_or_zero().rounded(6);
        if (normal_sale && floor_column) {
            auto record = connection.query(std::string("select xh, ") + floor_column + " from spda where xh = ?", {goods});
            if (!record.rows.empty() && !record.rows.front().at(1).is_null()) {
                Decimal floor = record.rows.front().at(1).decimal_or_zero();
                if (price < floor) {
                    ui::messages().info("低于按规定的价格：规格：" + trim(record.rows.front().at(0).text()) + "单价：" +
                                        record.rows.front().at(1).text());
                    return false;
                }
            }
        }
        for (auto& message : posting::check_stock(connection, {{warehouse, goods, quantity}})) {
            ui::messages().info(message);
            short_of_stock = true;
        }
    }
    return true;
}

}  // namespace

SaveOutcome save_trade_document(const TradeKind& trade, forms::DocumentForm& form) {
    shell::LoginContext& context = form.context();
    if (!context.account_connection) return SaveOutcome::Refused;
    db::Connection& connection = *context.account_connection;
    const forms::DocumentKind& kind = *trade.kind;
    auto stored_number = form.document_number();
    if (!stored_number) return SaveOutcome::Refused;  // nothing on screen to save
    const std::string number = trim(text_of(form, "单号"));
    if (number.empty()) return SaveOutcome::Refused;

    try {
        if ((trade.stock_in || trade.stock_out) &&
            forms::stored_posting_state(connection, kind, number) == forms::kPostedState) {
            ui::messages().info(kPostedNoSaveMessage);
            return SaveOutcome::Refused;
        }
        if (trade.stock_in) form.rebind_lines();
        const bool is_return = trim(text_of(form, "单据类型")) == kReturnType;
        if (trade.stock_out && department_of(form).empty()) {
            ui::messages().info(kChooseDepartmentMessage);
            return SaveOutcome::Refused;
        }

        forms::DocumentBusy busy(context);
        if (!validate_header(context, form)) return SaveOutcome::Refused;

        bool short_of_stock = false;
        if (trade.stock_out && trim(text_of(form, "单据类型")) == kStockOutType) {
            const std::string warehouse = trim(text_of(form, "仓库"));
            if (!check_stock_out_lines(connection, form, number, warehouse, short_of_stock))
                return SaveOutcome::Refused;
        }

        db::Transaction transaction(connection);
        if (trade.stock_out) connection.execute("update CCD2 set cbdj = 0 where dh = ?", {number});
        if ((trade.stock_in || trade.stock_out) && is_return) negate_return_lines(connection, kind.lines_table, number);
        if (trade.stock_out || trade.sales_order) delete_blank_lines(connection, kind.lines_table, number);
        if (!store_document(context, form, number)) return SaveOutcome::Refused;
        transaction.commit();

        form.rebind_lines();
        ui::messages().info(kSavedMessage);
        if (trade.stock_in || trade.stock_out) context.save_succeeded = !short_of_stock;
        return short_of_stock ? SaveOutcome::SavedShort : SaveOutcome::Saved;
    } catch (const std::exception& e) {
        ui::messages().info("保存失败,单据没有保存:\n" + std::string(e.what()));
        form.rebind_lines();
        return SaveOutcome::Refused;
    }
}

}  // namespace morvantis::documents
