#include "forms/records/document_lines.h"

#include "common/text.h"
#include "forms/records/document_header.h"
#include "forms/records/document_numbering.h"
#include "kinds/posting_state.h"
#include "metadata/gridoption.h"
#include "platform/db/connection.h"

namespace morvantis::forms {

namespace {

db::TableDef lines_table_def(db::Connection& connection, const kinds::DocumentKind& kind) {
    auto def = connection.table_def(kind.lines_table);
    if (!def) throw db::DbError(db::DbError::Kind::NotFound, "单据明细表不存在: " + kind.lines_table);
    return *def;
}

const metadata::GridOptionRow& key_row(const metadata::Layout& layout) {
    auto shown = layout.shown();
    if (shown.empty()) throw db::DbError(db::DbError::Kind::NotFound, "没有单据明细的字段定义: " + layout.table());
    return *shown.front();
}

}  // namespace

void insert_blank_line(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number,
                       const CivilDate& work_date, const std::string& key) {
    metadata::Layout layout = metadata::Layout::load(connection, kind.line_procedure);
    db::TableDef table = lines_table_def(connection, kind);
    std::vector<std::pair<std::string, db::Value>> values;
    auto set = [&](const std::string& column_name, db::Value value) {
        const db::ColumnDef* column = table.column(column_name);
        if (!column) return;
        for (auto& [name, existing] : values)
            if (iequals(name, column->name)) {
                existing = std::move(value);
                return;
            }
        values.emplace_back(column->name, std::move(value));
    };
    for (auto* row : layout.shown()) {
        switch (row->field_class()) {
        case metadata::FieldClass::Text: set(row->column(), db::Value(" ")); break;
        case metadata::FieldClass::Number: set(row->column(), db::Value(Decimal(0))); break;
        case metadata::FieldClass::Date: set(row->column(), db::Value(format_date(work_date))); break;
        default: break;
        }
    }
    set("dh", db::Value(number));
    set(key_row(layout).column(), db::Value(key));
    connection.insert_row(table.name, values);
}

std::string create_document(db::Connection& connection, const kinds::DocumentKind& kind, const CivilDate& work_date) {
    db::Transaction transaction(connection);
    std::string number = draw_document_number(connection, kind, work_date);
    auto header = connection.table_def(kind.header_table);
    if (!header) throw db::DbError(db::DbError::Kind::NotFound, "单据表不存在: " + kind.header_table);
    connection.insert_row(header->name, {{"dh", db::Value(number)}});
    insert_blank_line(connection, kind, number, work_date, " ");
    transaction.commit();
    return number;
}

std::string blank_line_condition(kinds::BlankLines rule, std::string_view key, std::string_view brand) {
    const std::string xh(key), pp(brand);
    switch (rule) {
    case kinds::BlankLines::None: return {};
    case kinds::BlankLines::ModelEmpty: return "trim(" + xh + ") = ''";
    case kinds::BlankLines::ModelOrBrand:
        if (pp.empty()) return xh + " is null or trim(" + xh + ") = ''";
        return xh + " is null or " + pp + " is null or trim(" + xh + ") = '' or trim(" + pp + ") = ''";
    }
    return {};
}

std::string blank_line_condition(const kinds::DocumentKind& kind, kinds::BlankLines rule) {
    return blank_line_condition(rule, kind.blank_line_columns.key, kind.blank_line_columns.brand);
}

void delete_blank_lines(db::Connection& connection, const kinds::DocumentKind& kind, kinds::BlankLines rule,
                        const std::optional<std::string>& number) {
    const std::string condition = blank_line_condition(kind, rule);
    if (condition.empty()) return;
    const std::string sql = "delete from " + connection.quote_identifier(kind.lines_table) + " where (" + condition + ")";
    if (number)
        connection.execute(sql + " and dh = ?", {*number});
    else
        connection.execute(sql);
}

std::optional<int> first_blank_line(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number) {
    metadata::Layout layout = metadata::Layout::load(connection, kind.line_procedure);
    db::TableDef table = lines_table_def(connection, kind);
    const db::ColumnDef* key = table.column(key_row(layout).column());
    if (!key) throw db::DbError(db::DbError::Kind::NotFound, "表" + table.name + "中没有字段" + key_row(layout).column());
    std::string order = table.column("ID") ? " order by " + connection.quote_identifier(table.column("ID")->name) : "";
    auto lines = connection.query("select " + connection.quote_identifier(key->name) + " from " +
                                      connection.quote_identifier(table.name) + " where dh = ?" + order,
                                  {number});
    for (std::size_t i = 0; i < lines.rows.size(); ++i)
        if (trim(lines.rows[i].at(0).text()).empty()) return static_cast<int>(i);
    return std::nullopt;
}

bool copies_key_on_new_line(db::Connection& connection, const kinds::DocumentKind& kind) {
    auto result = connection.query("select entercopy from setting where djmc = ?", {trim(kind.kind)});
    if (result.rows.empty()) return false;
    auto flag = result.rows.front().at(0).integer();
    return flag && *flag != 0;
}

std::optional<NewLineRefusal> add_document_line(db::Connection& connection, const kinds::DocumentKind& kind,
                                                const std::string& number, const CivilDate& work_date,
                                                const std::string& key) {
    if (trim(number).empty()) return NewLineRefusal{kNoDocumentNumberMessage, true, std::nullopt};
    db::Transaction transaction(connection);
    if (!document_header_exists(connection, kind, trim(number)))
        return NewLineRefusal{kDocumentGoneNoNewLineMessage, false, std::nullopt};
    if (auto state = kinds::locked_posting_state(connection, kind, trim(number)); state && kinds::is_posted_state(*state))
        return NewLineRefusal{kPostedNoNewLineMessage, false, std::nullopt};
    if (auto blank = first_blank_line(connection, kind, trim(number)))
        return NewLineRefusal{kBlankLineExistsMessage, false, blank};
    insert_blank_line(connection, kind, trim(number), work_date, key);
    transaction.commit();
    return std::nullopt;
}

}  // namespace morvantis::forms
