/*
 * Loads, saves and blanks the one row of a table through the fields its layout shows. The layout
 * fixes the field order, and saving pairs the texts with the fields by that order. Saving and
 * blanking both build a list of column values and hand it to one shared update, which reports
 * whether a row was there. Saving inserts the row when it was missing, while blanking treats that
 * as an error.
 */
#include "forms/records/single_record.h"

#include "common/date_text.h"
#include "common/decimal.h"
#include "common/text.h"
#include "metadata/metadata_error.h"
#include "metadata/gridoption.h"
#include "metadata/type_mapper.h"

namespace morvantis::forms {
namespace {

std::size_t single_record_text_length(std::string_view text) {
    std::size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so "é" (C3 A9) counts
    // as one character.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

db::Value single_record_value(const SingleRecordField& field, const std::string& text) {
    std::string trimmed = trim(text);
    // This always throws, which is why the code after a failed parse can use the parsed value
    // without another test.
    auto refuse = [&](const std::string& why) { throw metadata::MetadataError(field.caption + ":" + trimmed + " " + why); };
    switch (field.type.kind) {
    case db::ColumnType::Kind::Text:
        // A length of zero or less means no limit is checked.
        if (field.type.length > 0 && single_record_text_length(trimmed) > static_cast<std::size_t>(field.type.length))
            refuse("超过" + std::to_string(field.type.length) + "个字符");
        return trimmed;
    case db::ColumnType::Kind::Decimal:
    case db::ColumnType::Kind::Integer:
    case db::ColumnType::Kind::Identity: {
        if (trimmed.empty()) return db::Value();
        auto number = Decimal::parse(trimmed);
        if (!number) refuse("不是数字");
        // A decimal is rounded to the field's scale, whereas an integer field refuses a fraction
        // instead of rounding it.
        if (field.type.kind == db::ColumnType::Kind::Decimal) return number->rounded(field.type.scale);
        auto whole = number->to_int64();
        if (!whole) refuse("不是整数");
        return *whole;
    }
    case db::ColumnType::Kind::Date: {
        if (trimmed.empty()) return db::Value();
        auto date = parse_date(trimmed);
        if (!date) refuse("不是日期");
        return format_date(*date);
    }
    }
    return trimmed;
}

}  // namespace

// Every shown row must match a column of the table, so one bad row refuses the whole layout rather
// than shifting the pairing of boxes and fields.
SingleRecordLayout single_record_layout(db::Connection& connection, std::string_view table) {
    metadata::Layout layout = metadata::Layout::load(connection, table);
    auto def = connection.table_def(layout.table());
    if (!def) throw metadata::MetadataError("表不存在: " + layout.table());
    SingleRecordLayout result;
    result.table = def->name;
    for (auto* row : layout.shown()) {
        auto* column = def->column(row->column());
        if (!column) throw metadata::MetadataError("表" + def->name + "中没有字段" + row->column() + "(" + row->caption() + ")");
        // The field row's own type knows the length; the catalogue's serves otherwise.
        auto type = metadata::map_field_type(row->fieldtype);
        result.fields.push_back({row->gridcaption, column->name, type ? *type : column->type});
    }
    if (result.fields.empty()) throw metadata::MetadataError("表" + def->name + "没有显示的字段(gridoption)");
    return result;
}

// The division is a whole-number one: 4 and 5 rows both give 2 * 370 + 1200 = 1940. Zero or fewer
// rows also give no height.
std::optional<int> single_record_form_height(int shown_rows, int label_count) {
    if (shown_rows > label_count || shown_rows <= 0) return std::nullopt;
    return shown_rows / 2 * 370 + 1200;
}

namespace {

// Writes `values` into the table's one row (the lowest `ID` when it has
// one); false, with nothing written, when the table has no row.
bool update_single_row(db::Connection& connection, const std::string& table_name,
                       const std::vector<std::pair<std::string, db::Value>>& values) {
    auto def = connection.table_def(table_name);
    if (!def) throw metadata::MetadataError("表不存在: " + table_name);
    const db::ColumnDef* id = def->column("ID");
    std::string table = connection.quote_identifier(def->name);
    db::Value key;
    // The minimum over an empty table is null, so this one query both picks the row and tells
    // whether there is one. Without an ID column the rows are counted instead.
    if (id) key = connection.scalar("select min(" + connection.quote_identifier(id->name) + ") from " + table);
    bool has_row = id ? !key.is_null()
                      : connection.scalar("select count(*) from " + table).integer().value_or(0) > 0;
    if (!has_row) return false;
    std::string sql = "update " + table + " set ";
    db::Params params;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) sql += ", ";
        sql += connection.quote_identifier(values[i].first) + "=?";
        params.push_back(values[i].second);
    }
    // The key is bound last, after the assigned values. A table without an ID column gets no where
    // clause, which relies on it holding just the one row.
    if (id) {
        sql += " where " + connection.quote_identifier(id->name) + "=?";
        params.push_back(key);
    }
    connection.execute(sql, params);
    return true;
}

}  // namespace

void save_single_record(db::Connection& connection, const SingleRecordLayout& layout,
                        const std::vector<std::string>& texts) {
    std::vector<std::pair<std::string, db::Value>> values;
    // All texts are converted before the first statement runs, so a refused value leaves the table
    // untouched. Fields beyond the last text are not written.
    for (std::size_t k = 0; k < layout.fields.size() && k < texts.size(); ++k)
        values.emplace_back(layout.fields[k].column, single_record_value(layout.fields[k], texts[k]));
    if (values.empty()) throw metadata::MetadataError("没有要保存的字段");
    if (!update_single_row(connection, layout.table, values)) connection.insert_row(layout.table, values);
}

void blank_single_record(db::Connection& connection, const SingleRecordLayout& layout) {
    std::vector<std::pair<std::string, db::Value>> values;
    // A text field gets a single blank rather than null, while numbers and dates become null.
    for (auto& field : layout.fields)
        values.emplace_back(field.column,
                            field.type.kind == db::ColumnType::Kind::Text ? db::Value(std::string(" ")) : db::Value());
    if (values.empty()) throw metadata::MetadataError("没有要删除的字段");
    if (!update_single_row(connection, layout.table, values)) throw metadata::MetadataError("表" + layout.table + "没有记录");
}

}  // namespace morvantis::forms
