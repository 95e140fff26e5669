#include "forms/records/document_lines.h"

#include "common/text.h"
#include "forms/records/document_header.h"
#include "forms/records/document_numbering.h"
#include "kinds/posting_state.h"
#include "metadata/gridoption.h"
#include "platform/db/connection.h"
#include "platform/db/kept_rows.h"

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

namespace {

// The column values of a blank line of document `number` with `key` in its
// key column.
std::vector<std::pair<std::string, db::Value>> blank_line_values(const metadata::Layout& layout,
                                                                 const db::TableDef& table, const std::string& number,
                                                                 const CivilDate& work_date, const std::string& key) {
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
    return values;
}

}  // namespace

void insert_blank_line(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number,
                       const CivilDate& work_date, const std::string& key) {
    metadata::Layout layout = metadata::Layout::kept(connection, kind.line_procedure);
    db::TableDef table = lines_table_def(connection, kind);
    connection.insert_row(table.name, blank_line_values(layout, table, number, work_date, key));
}

namespace {

// The insert of the new line, giving the line back as stored.
db::Connection::BatchStatement new_line_insert(db::Connection& connection, const kinds::DocumentKind& kind,
                                               const std::string& dh, const CivilDate& work_date,
                                               const std::string& key) {
    const metadata::Layout layout = metadata::Layout::kept(connection, kind.line_procedure);
    const db::TableDef table = lines_table_def(connection, kind);
    db::Connection::BatchStatement insert;
    std::string columns, marks;
    for (auto& [column, value] : blank_line_values(layout, table, dh, work_date, key)) {
        columns += (columns.empty() ? "" : ", ") + connection.quote_identifier(column);
        marks += marks.empty() ? "?" : ", ?";
        insert.params.push_back(std::move(value));
    }
    insert.sql = "insert into " + connection.quote_identifier(table.name) + " (" + columns + ") values (" + marks +
                 ") returning *";
    return insert;
}

}  // namespace

std::string create_document(db::Connection& connection, const kinds::DocumentKind& kind, const CivilDate& work_date) {
    // The tables described with the begin. On the server the number is
    // drawn in one round trip, and its check, the header, the line and the
    // commit go in a second; a number in use (a header stored by hand) is
    // drawn again the long way.
    const std::vector<std::string> tables{kind.header_table, kind.lines_table, "maxdh"};
    for (bool checked_later = !connection.round_trips_are_cheap();; checked_later = false) {
        db::Transaction transaction(connection, tables);
        try {
            const std::string number = checked_later ? draw_number_checked_later(connection, kind, work_date)
                                                     : draw_document_number(connection, kind, work_date);
            auto header = connection.table_def(kind.header_table);
            if (!header) throw db::DbError(db::DbError::Kind::NotFound, "单据表不存在: " + kind.header_table);
            transaction.commit_with({{"insert into " + connection.quote_identifier(header->name) + " (dh) values (?)",
                                      {number}},
                                     new_line_insert(connection, kind, number, work_date, " ")});
            return number;
        } catch (const db::CheckRefused&) {
            if (!checked_later) throw;
        }
    }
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
    // Nothing waits for it: on the server it goes with the transaction's next statement.
    if (number)
        connection.defer_batch({{sql + " and dh = ?", {*number}}});
    else
        connection.defer_batch({{sql, {}}});
}

namespace {

// The lines table and its key column (the line layout's first shown
// column), quoted, and the order of the lines.
struct LineKey {
    std::string table;
    std::string column;
    std::string order;
};

LineKey line_key(db::Connection& connection, const kinds::DocumentKind& kind) {
    metadata::Layout layout = metadata::Layout::kept(connection, kind.line_procedure);
    db::TableDef table = lines_table_def(connection, kind);
    const db::ColumnDef* key = table.column(key_row(layout).column());
    if (!key) throw db::DbError(db::DbError::Kind::NotFound, "表" + table.name + "中没有字段" + key_row(layout).column());
    std::string order = table.column("ID") ? " order by " + connection.quote_identifier(table.column("ID")->name) : "";
    return {connection.quote_identifier(table.name), connection.quote_identifier(key->name), std::move(order)};
}

// The select of the key column of the lines of document `number`, in line order.
db::Connection::BatchStatement line_keys_select(db::Connection& connection, const kinds::DocumentKind& kind,
                                                const std::string& number) {
    const LineKey key = line_key(connection, kind);
    return {"select " + key.column + " from " + key.table + " where dh = ?" + key.order, {number}};
}

// The same as a count for db::Connection::hold_check: 1 when no line of
// `number` has an empty key, else 0.
db::Connection::BatchStatement no_blank_line_check(db::Connection& connection, const kinds::DocumentKind& kind,
                                                   const std::string& number) {
    const LineKey key = line_key(connection, kind);
    return {"select case when exists (select 1 from " + key.table + " where dh = ? and coalesce(trim(" + key.column +
                "), '') = '') then 0 else 1 end",
            {number}};
}

std::optional<int> first_blank_of(const db::ResultSet& lines) {
    for (std::size_t i = 0; i < lines.rows.size(); ++i)
        if (trim(lines.rows[i].at(0).text()).empty()) return static_cast<int>(i);
    return std::nullopt;
}

}  // namespace

std::optional<int> first_blank_line(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number) {
    const db::Connection::BatchStatement select = line_keys_select(connection, kind, number);
    return first_blank_of(connection.query(select.sql, select.params));
}

bool copies_key_on_new_line(db::Connection& connection, const kinds::DocumentKind& kind) {
    std::vector<db::ResultColumn> columns;
    const std::optional<db::Row> setting = db::kept_row(connection, "setting", "djmc", trim(kind.kind), &columns);
    if (!setting) return false;
    const int at = db::ResultSet{columns, {}}.column_index("entercopy");
    if (at < 0) throw db::DbError(db::DbError::Kind::NotFound, "字段entercopy不是表setting的列");
    auto flag = setting->at(static_cast<std::size_t>(at)).integer();
    return flag && *flag != 0;
}

namespace {

// On the server: the header locked and checked (stored, not posted), no
// blank line, the new line and the commit in one round trip. False when a
// check refused (nothing stored).
bool add_line_at_once(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& dh,
                      const CivilDate& work_date, const std::string& key, db::ResultSet* stored) {
    db::Transaction transaction(connection, {kind.header_table, kind.lines_table});
    try {
        connection.hold_check(kinds::lines_write_check(connection, kind, dh, true));
        connection.hold_check(no_blank_line_check(connection, kind, dh));
        std::vector<db::ResultSet> rows = transaction.commit_with_rows({new_line_insert(connection, kind, dh, work_date, key)});
        if (stored) *stored = std::move(rows.front());
        return true;
    } catch (const db::CheckRefused&) {
        return false;
    }
}

}  // namespace

std::optional<NewLineRefusal> add_document_line(db::Connection& connection, const kinds::DocumentKind& kind,
                                                const std::string& number, const CivilDate& work_date,
                                                const std::string& key, db::ResultSet* stored) {
    const std::string dh = trim(number);
    if (dh.empty()) return NewLineRefusal{kNoDocumentNumberMessage, true, std::nullopt};
    if (!connection.round_trips_are_cheap() && add_line_at_once(connection, kind, dh, work_date, key, stored))
        return std::nullopt;
    // The tables described with the begin; the header read with its row
    // locked and the lines' keys in the same round trip, the new line with
    // the commit. A header gone meanwhile (another client's discard or tidy)
    // takes no line.
    db::Transaction transaction(connection, {kind.header_table, kind.lines_table});
    std::vector<db::ResultSet> read =
        connection.query_batch({kinds::locked_posting_state_select(connection, kind, dh),
                                line_keys_select(connection, kind, dh)});
    const std::optional<std::string> state = kinds::posting_state_of(read[0]);
    if (!state) return NewLineRefusal{kDocumentGoneNoNewLineMessage, false, std::nullopt};
    if (kinds::is_posted_state(*state)) return NewLineRefusal{kPostedNoNewLineMessage, false, std::nullopt};
    if (auto blank = first_blank_of(read[1])) return NewLineRefusal{kBlankLineExistsMessage, false, blank};
    std::vector<db::ResultSet> rows = transaction.commit_with_rows({new_line_insert(connection, kind, dh, work_date, key)});
    if (stored) *stored = std::move(rows.front());
    return std::nullopt;
}

}  // namespace morvantis::forms
