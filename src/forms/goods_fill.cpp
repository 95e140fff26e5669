#include "forms/goods_fill.h"

#include <QString>

#include "common/text.h"
#include "forms/forms_error.h"
#include "forms/gridoption.h"
#include "platform/db/connection.h"
#include "platform/ui/messages.h"
#include "rules/rule_host.h"
#include "shell/login_context.h"

namespace morvantis::forms {
namespace {

std::string fill_upper(const std::string& text) { return QString::fromStdString(text).toUpper().toStdString(); }

// What a copied record value writes into the line; nullopt leaves the line
// column as it is.
std::optional<db::Value> fill_copied_value(const db::Value& value, const char* blank) {
    if (value.is_null()) return std::nullopt;
    if (value.is_number()) return value;
    std::string text = trim(value.text());
    if (text.empty()) return db::Value(blank);
    return db::Value(fill_upper(text));
}

struct FoundGoodsRecord {
    FillOutcome outcome = FillOutcome::Filled;
    db::Row row;
};

// The first record of the goods query, or the outcome that ends the fill.
FoundGoodsRecord fill_find_record(shell::LoginContext& context, rules::LineHost& line, const GoodsQuery& query) {
    if (!context.account_connection || !line.has_current_line()) return {FillOutcome::NoLine, {}};
    db::ResultSet result;
    try {
        result = context.account_connection->query(query.sql, query.params);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("读取商品资料失败：") + e.what());
        return {FillOutcome::Failed, {}};
    }
    if (result.rows.empty()) {
        ui::messages().info(kGoodsNotFoundMessage);
        return {FillOutcome::NotFound, {}};
    }
    return {FillOutcome::Filled, std::move(result.rows.front())};
}

void fill_assign(rules::LineHost& line, std::string_view caption, const db::Value& value) {
    int field = line_field_by_caption(line, caption);
    if (field >= 0) line.set_line_value(field, value);
}

// Stores what was assigned; a refused line is put back as it was and said so.
FillOutcome fill_store(rules::LineHost& line) {
    try {
        line.store_line();
        return FillOutcome::Filled;
    } catch (const std::exception& e) {
        line.discard_line_changes();
        ui::messages().info(std::string("保存商品资料失败：") + e.what());
        return FillOutcome::Failed;
    }
}

// The last row's value of `column` in the rows of `sql`; nullopt when there
// is no row, no such column or the value is null.
std::optional<db::Value> fill_last_value(db::Connection& connection, const std::string& sql, const db::Params& params,
                                         const std::string& column) {
    db::ResultSet rows = connection.query(sql, params);
    if (rows.rows.empty()) return std::nullopt;
    int field = rows.column_index(column);
    if (field < 0) return std::nullopt;
    const db::Value& value = rows.rows.back().at(field);
    if (value.is_null()) return std::nullopt;
    return value;
}

}  // namespace

std::string typed_code(std::string_view text) { return fill_upper(trim(text)); }

std::optional<GoodsQuery> goods_query(db::Connection& connection, std::string_view line_layout,
                                      std::string_view key_caption, const std::vector<KeyCondition>& keys) {
    Layout layout = Layout::load(connection, line_layout);
    const GridOptionRow* row = layout.find_by_caption(trim(key_caption));
    if (!row) return std::nullopt;
    GoodsQuery query{trim(row->xzfieldname), {}};
    if (query.sql.empty()) return std::nullopt;
    for (auto& key : keys) {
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

FillOutcome fill_line_from_goods(shell::LoginContext& context, rules::LineHost& line, const GoodsQuery& query,
                                 const LineAssignments& also) {
    context.goods_found = false;
    FoundGoodsRecord found = fill_find_record(context, line, query);
    if (found.outcome != FillOutcome::Filled) return found.outcome;

    const int fields = std::min<int>(static_cast<int>(found.row.size()), line.line_field_count());
    for (int i = 0; i < fields; ++i)
        if (auto value = fill_copied_value(found.row[i], "  ")) line.set_line_value(i, *value);
    for (auto& [caption, value] : also) fill_assign(line, caption, value);

    FillOutcome outcome = fill_store(line);
    context.goods_found = outcome == FillOutcome::Filled;
    return outcome;
}

std::optional<DefaultPrice> default_stockout_price(db::Connection& connection, const std::string& document_name,
                                                   const std::string& customer_code, const std::string& issue_type,
                                                   const std::string& warehouse, const std::string& model) {
    db::ResultSet settings = connection.query("select * from setting where djmc=?", {document_name});
    if (settings.rows.empty()) return std::nullopt;
    auto setting = [&](const char* column) {
        int field = settings.column_index(column);
        return field < 0 ? std::string() : trim(settings.rows.front().at(field).text());
    };
    DefaultPrice result{setting("djcaption"), {}};
    if (result.caption.empty()) return std::nullopt;

    std::optional<db::Value> price;
    if (trim(issue_type) == kNormalIssueType) {
        const std::string source = setting("xsjg");
        const std::string price_column = setting("djfield");
        if (price_column.empty()) return std::nullopt;
        if (source == kHistoryPriceSource) {
            // The source select of the settings row, which has no where clause of its own.
            const std::string source_sql = setting("xsjgsql");
            if (source_sql.empty()) return std::nullopt;
            price = fill_last_value(connection, source_sql + " where khbm=? and xh=? order by dh",
                                    {customer_code, model}, price_column);
        } else if (source == kPriceListSource) {
            // The customer's price list, in the order its prices were entered.
            price = fill_last_value(connection, "select * from BJB where khbm=? and xh=? order by ID",
                                    {customer_code, model}, price_column);
        }
    } else {
        db::ResultSet cost = connection.query("select xydj from spdamx where ck=? and xh=?", {warehouse, model});
        if (!cost.rows.empty() && cost.rows.front().at(0).decimal()) price = cost.rows.front().at(0);
    }
    if (!price) return std::nullopt;
    result.price = *price;
    return result;
}

FillOutcome fill_stockout_line_from_goods(shell::LoginContext& context, rules::LineHost& line,
                                          const std::string& document_name, const std::string& customer_code,
                                          const std::string& issue_type, const std::string& warehouse,
                                          const GoodsQuery& query) {
    context.goods_found = false;
    FoundGoodsRecord found = fill_find_record(context, line, query);
    if (found.outcome != FillOutcome::Filled) return found.outcome;

    const int fields = std::min<int>(static_cast<int>(found.row.size()), line.line_field_count());
    for (int i = 0; i < fields; ++i)
        if (auto value = fill_copied_value(found.row[i], "")) line.set_line_value(i, *value);
    fill_assign(line, kCostPriceCaption, db::Value(0));

    // The goods model as the record holds it.
    const std::string model = found.row.empty() ? std::string() : found.row.front().text();
    try {
        if (auto price = default_stockout_price(*context.account_connection, document_name, customer_code, issue_type,
                                                warehouse, model))
            fill_assign(line, price->caption, price->price);
    } catch (const std::exception& e) {
        line.discard_line_changes();
        ui::messages().info(std::string("读取出仓单价失败：") + e.what());
        return FillOutcome::Failed;
    }

    FillOutcome outcome = fill_store(line);
    context.goods_found = outcome == FillOutcome::Filled;
    return outcome;
}

}  // namespace morvantis::forms
