// The checks that guard a save: required, value type, unique value, fixed
// length, and the composite key of the add and modify windows.
#include <optional>
#include <vector>

#include "common/date_text.h"
#include "common/text.h"
#include "platform/db/connection.h"
#include "rules/field_rules.h"
#include "rules/formula.h"
#include "rules/rule_call.h"

namespace morvantis::rules {
namespace detail {

bool is_typed_number(std::string_view text) { return is_plain_number(trim(text)); }

bool is_typed_date(std::string_view text) {
    std::string body = trim(text);
    // A four-digit year: "24-3-5" would be stored as the year 24.
    std::size_t separator = body.find_first_of("-/");
    if (separator != 4) return false;
    return parse_date(body).has_value();
}

bool check_required(FieldCall& call) {
    if (call.digit(1) != '1' || !call.row.appnull || !call.has_field()) return true;
    if (!trim(call.text()).empty()) return true;
    return report_failure(call, kRequiredMessage);
}

// Tests the text as typed: an empty number or date field fails even when it
// is not required.
bool check_value_type(FieldCall& call) {
    if (call.digit(2) != '1' || !call.has_field()) return true;
    switch (call.row.field_class()) {
        case metadata::FieldClass::Number:
            if (!is_typed_number(call.text())) return report_failure(call, kNumberMessage);
            return true;
        case metadata::FieldClass::Date:
            if (!is_typed_date(call.text())) return report_failure(call, kDateMessage);
            return true;
        default: return true;
    }
}

namespace {

// A value as the condition on a column of its field class compares it:
// numbers as numbers, text as text. nullopt when no stored value of that
// class can equal it.
std::optional<db::Value> comparable_value(metadata::FieldClass cls, const std::string& text) {
    if (cls == metadata::FieldClass::Number) {
        auto number = Decimal::parse(text);
        if (!number) return std::nullopt;
        return db::Value(*number);
    }
    if (cls == metadata::FieldClass::Date) {
        auto date = parse_date(text);
        if (!date) return std::nullopt;
        return db::Value(format_date(*date));
    }
    return db::Value(text);
}

}  // namespace

// "1" adding: any stored row holding the value is a repeat. "2" modifying a
// list record and "3" saving a document header: rows that hold the record's
// own stored value (read by caption, or by field name for a header) are left
// out, so an unchanged value always passes. An empty value never repeats.
bool check_unique(FieldCall& call) {
    char d = call.digit(3);
    if (!call.row.onlyone || (d != '1' && d != '2' && d != '3') || !call.has_field()) return true;
    auto cls = call.row.field_class();
    if (cls != metadata::FieldClass::Text && cls != metadata::FieldClass::Number) return true;
    std::string value = trim(call.text());
    if (value.empty()) return true;
    auto bound = comparable_value(cls, value);
    if (!bound) return true;

    db::TableDef table = db::require_table_def(call.connection, call.table_name);
    const db::ColumnDef& column = db::require_column_def(table, call.row.fieldname);
    std::string name = call.connection.quote_identifier(column.name);
    std::string sql =
        "select " + name + " from " + call.connection.quote_identifier(table.name) + " where " + name + "=?";
    db::Params params{*bound};
    if (d == '2' || d == '3') {
        std::string stored_column = d == '2' ? trim(call.row.gridcaption) : trim(call.row.fieldname);
        std::optional<db::Value> stored;
        if (call.data_control) stored = call.data_control->current_value(stored_column);
        std::string stored_text = stored ? trim(stored->text()) : std::string();
        if (!stored_text.empty()) {
            if (auto own = comparable_value(cls, stored_text)) {
                // The record's own value unchanged (a document's number):
                // no other row can hold it and differ from it.
                const bool unchanged = cls == metadata::FieldClass::Number ? own->decimal() == bound->decimal()
                                                                           : own->text() == bound->text();
                if (unchanged) return true;
                sql += " and " + name + "<>?";
                params.push_back(*own);
            }
        }
    }
    sql += " limit 1";
    auto result = call.connection.query(sql, params);
    if (result.rows.empty() || trim(result.rows.front().at(0).text()).empty()) return true;
    return report_failure(call, kUniqueMessage);
}

bool check_fixed_length(FieldCall& call) {
    if (call.digit(8) != '1' || !call.row.bmlength || *call.row.bmlength <= 0 || !call.has_field()) return true;
    if (utf8_length(trim(call.text())) == *call.row.bmlength) return true;
    return report_failure(call, kFixedLengthMessage);
}

}  // namespace detail

namespace {

// The `xh` numbers a `someonly` names, two characters each ("0103": 1 and 3;
// "1 3 ": 1 and 3). Pieces that are not numbers are skipped.
std::vector<int> key_field_numbers(const std::string& someonly) {
    std::string padded = someonly;
    if (padded.size() < 10) padded.resize(10, ' ');
    std::size_t n = trim(someonly).size();
    std::vector<int> numbers;
    for (std::size_t k = 0; k < n; k += 2) {
        std::string piece = trim(padded.substr(k, 2));
        if (piece.empty() || piece.find_first_not_of("0123456789") != std::string::npos) continue;
        numbers.push_back(std::stoi(piece));
    }
    return numbers;
}

const metadata::GridOptionRow* row_with_xh(const metadata::Layout& layout, int xh) {
    for (auto& row : layout.rows())
        if (row.xh == xh) return &row;
    return nullptr;
}

}  // namespace

RuleOutcome check_composite_unique(const RuleContext& context, RuleHost& form, RecordAccess* data_control,
                                   std::string_view table_name, std::string_view mode) {
    RuleOutcome outcome;
    std::string m = trim(mode);
    char d = m.size() >= 3 ? m[2] : '0';
    if ((d != '1' && d != '2') || !context.connection) return outcome;
    db::Connection& connection = *context.connection;
    try {
        metadata::Layout layout = metadata::Layout::kept(connection, table_name);
        std::optional<db::TableDef> table;
        for (auto& key_row : layout.rows()) {
            if (trim(key_row.someonly).empty()) continue;
            if (!table) table = db::require_table_def(connection, table_name);

            // Each key row is checked on its own terms.
            std::string condition;
            db::Params params;
            bool can_repeat = true;
            std::vector<std::pair<const db::ColumnDef*, const metadata::GridOptionRow*>> key_columns;
            for (int xh : key_field_numbers(key_row.someonly)) {
                const metadata::GridOptionRow* field = row_with_xh(layout, xh);
                if (!field || xh - 1 >= form.field_count()) continue;
                const db::ColumnDef& column = db::require_column_def(*table, field->fieldname);
                auto value = detail::comparable_value(field->field_class(), trim(form.field_text(xh - 1)));
                if (!value)
                    can_repeat = false;
                else
                    params.push_back(*value);
                if (!condition.empty()) condition += " and ";
                condition += connection.quote_identifier(column.name) + "=?";
                key_columns.emplace_back(&column, field);
            }
            if (condition.empty() || !can_repeat) continue;

            if (d == '2') {
                // A modified record is compared with the other records: by
                // its `ID` when the list has it, else by its stored key.
                std::optional<db::Value> id;
                const db::ColumnDef* id_column = table->column("ID");
                if (data_control && id_column) id = data_control->current_value("ID");
                if (id && !id->is_null()) {
                    condition += " and " + connection.quote_identifier(id_column->name) + "<>?";
                    params.push_back(*id);
                } else {
                    std::string own;
                    db::Params own_params;
                    bool known = data_control != nullptr;
                    for (auto& [column, field] : key_columns) {
                        if (!known) break;
                        auto stored = data_control->current_value(trim(field->gridcaption));
                        if (!stored || stored->is_null())
                            known = false;
                        else {
                            if (!own.empty()) own += " and ";
                            own += connection.quote_identifier(column->name) + "=?";
                            own_params.push_back(*stored);
                        }
                    }
                    // Without a way to tell the record from the others there is nothing to compare.
                    if (!known) continue;
                    condition += " and not (" + own + ")";
                    params.insert(params.end(), own_params.begin(), own_params.end());
                }
            }

            auto result = connection.query(
                "select 1 from " + connection.quote_identifier(table->name) + " where " + condition + " limit 1",
                params);
            if (!result.rows.empty()) {
                outcome.tell_plain(kCompositeMessage);
                outcome.passed = false;
                return outcome;
            }
        }
    } catch (const db::DbError& e) {
        outcome.refuse(std::string("复合唯一检查无法执行: ") + e.what());
    }
    return outcome;
}

}  // namespace morvantis::rules
