/*
 * Looks up one record by its keys and writes it into the current document line. goods_query joins
 * a layout row's stored select and the key conditions into a query with bound values.
 * fill_line_from_goods then finds the record, copies it, assigns the extra values and stores the
 * line, and stops after the lookup unless a record was found. Database errors in the lookup and
 * the store become a message and an outcome instead of an exception.
 */
#include "forms/goods_fill.h"

#include <QString>

#include "common/text.h"
#include "forms/records/forms_error.h"
#include "metadata/gridoption.h"
#include "platform/db/connection.h"
#include "platform/db/key_order.h"
#include "platform/ui/messages.h"
#include "rules/rule_host.h"
#include "session/login_context.h"

namespace morvantis::forms {
namespace {

std::string fill_upper(const std::string& text) { return QString::fromStdString(text).toUpper().toStdString(); }

// What a copied record value writes into the line; nullopt leaves the line
// column as it is.
std::optional<db::Value> fill_copied_value(const db::Value& value, const char* blank) {
    // Null is tested first to keep it apart from blank text: null writes nothing, while text of
    // spaces writes the caller's blank. Numbers return before the text steps and so keep their
    // type.
    if (value.is_null()) return std::nullopt;
    if (value.is_number()) return value;
    std::string text = trim(value.text());
    if (text.empty()) return db::Value(blank);
    return db::Value(fill_upper(text));
}

}  // namespace

std::string typed_code(std::string_view text) { return fill_upper(trim(text)); }

std::optional<GoodsQuery> goods_query(db::Connection& connection, std::string_view line_layout,
                                      std::string_view key_caption, const std::vector<KeyCondition>& keys) {
    metadata::Layout layout = metadata::Layout::kept(connection, line_layout);
    const metadata::GridOptionRow* row = layout.find_by_caption(trim(key_caption));
    if (!row) return std::nullopt;
    GoodsQuery query{trim(row->xzfieldname), {}};
    if (query.sql.empty()) return std::nullopt;
    for (auto& key : keys) {
        // The column name is joined into the SQL text, where a parameter cannot stand, so it has
        // to pass this check. Keys xh and ck append " and xh=? and ck=?", with the params in the
        // same order as the marks.
        if (!is_plain_identifier(key.column)) throw FormsError("商品查询的条件字段不正确: " + key.column);
        query.sql += " and " + key.column + "=?";
        query.params.emplace_back(key.value);
    }
    return query;
}

int line_field_by_caption(rules::LineHost& line, std::string_view caption) {
    std::string wanted = trim(caption);
    for (int field = 0; field < line.line_field_count(); ++field)
        if (trim(line.line_field_name(field)) == wanted) return field;
    return -1;
}

std::pair<std::string, db::Params> goods_record_select(db::Connection& connection, const GoodsQuery& query) {
    // Of several records found, the first entered.
    return {db::in_key_order(connection, query.sql), query.params};
}

FoundGoods find_goods_record(session::LoginContext& context, rules::LineHost& line, const GoodsQuery& query,
                             CodeEntry entry) {
    if (!context.account_connection || !line.has_current_line()) return {FillOutcome::NoLine, {}};
    db::ResultSet result;
    try {
        const auto [sql, params] = goods_record_select(*context.account_connection, query);
        result = context.account_connection->query(sql, params);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("读取商品资料失败：") + e.what());
        return {FillOutcome::Failed, {}};
    }
    // An empty result has to leave here, because front() below needs at least one row.
    if (result.rows.empty()) {
        if (entry == CodeEntry::Enter) ui::messages().info(kGoodsNotFoundMessage);
        return {FillOutcome::NotFound, {}};
    }
    return {FillOutcome::Filled, std::move(result.rows.front())};
}

void copy_goods_record(rules::LineHost& line, const db::Row& record, const char* blank) {
    // The shorter side sets the count: a record of 12 columns and a line of 9 copies columns 0 to
    // 8.
    const int fields = std::min<int>(static_cast<int>(record.size()), line.line_field_count());
    for (int i = 0; i < fields; ++i)
        if (auto value = fill_copied_value(record[i], blank)) line.set_line_value(i, *value);
}

void assign_line_value(rules::LineHost& line, std::string_view caption, const db::Value& value) {
    int field = line_field_by_caption(line, caption);
    if (field >= 0) line.set_line_value(field, value);
}

FillOutcome store_filled_line(rules::LineHost& line) {
    FillOutcome outcome = FillOutcome::Filled;
    try {
        line.store_line();
    } catch (const std::exception& e) {
        // The changes are discarded before the message is shown, so the line is already put back
        // while the box is open.
        line.discard_line_changes();
        ui::messages().info(std::string("保存商品资料失败：") + e.what());
        outcome = FillOutcome::Failed;
    }
    return outcome;
}

FillOutcome fill_line_from_goods(session::LoginContext& context, rules::LineHost& line, const GoodsQuery& query,
                                 const LineAssignments& also, CodeEntry entry) {
    FoundGoods found = find_goods_record(context, line, query, entry);
    if (found.outcome != FillOutcome::Filled) return found.outcome;
    copy_goods_record(line, found.record, "  ");
    // Assigned after the copy, so a value given here replaces the one the record wrote into the
    // same column.
    for (auto& [caption, value] : also) assign_line_value(line, caption, value);
    return store_filled_line(line);
}

}  // namespace morvantis::forms
