/*
 * Copies a source order into a receiving document under the control of comparetable rows. The
 * prefix found in the layout leads to the source tables, and the picker select lists their lines.
 * The pull then reads source and mapping, turns them into header texts and typed line values in
 * memory, and only after that opens a transaction to write the lines. Header texts are returned to
 * the caller and not stored here. Marking the order as completed is a separate call with its own
 * transaction, so a pull by itself leaves the source unchanged.
 */
#include "forms/records/document_pull.h"

#include "common/date_text.h"
#include "common/decimal.h"
#include "common/text.h"
#include "forms/records/document_lines.h"
#include "forms/records/forms_error.h"
#include "kinds/document_kind.h"
#include "kinds/posting_state.h"
#include "metadata/gridoption.h"
#include "platform/db/connection.h"

namespace morvantis::forms {
namespace {

// Column names from the mapping pass through here before they are put into SQL: a name the table
// lacks throws, and the caller goes on with the catalogue's spelling.
const db::ColumnDef& pull_require_column(const db::TableDef& def, const std::string& column) {
    const db::ColumnDef* found = def.column(trim(column));
    if (!found) throw FormsError("表" + def.name + "中没有字段" + trim(column));
    return *found;
}

// A column missing from the result reads as empty text, which callers treat like a blank cell, so
// a mapping table without that column does not fail here.
std::string pull_text_of(const db::Row& row, const db::ResultSet& rows, const char* column) {
    int field = rows.column_index(column);
    return field < 0 ? std::string() : row.at(field).text();
}

// A missing column or a cell without an integer reads as 0. For `xh` that becomes index -1, and
// pull_header_writes skips the row.
int pull_int_of(const db::Row& row, const db::ResultSet& rows, const char* column) {
    int field = rows.column_index(column);
    if (field < 0) return 0;
    return static_cast<int>(row.at(field).integer().value_or(0));
}

// What a mapping row's `mr_data` writes: "#WORKTIME" the working date,
// "#WORKNAME" the operator, another "#..." nothing, anything else as stored.
// nullopt when the row has no default.
std::optional<std::string> pull_mapping_default(const PullDefaults& defaults, const std::string& mr_data) {
    // Trimming serves the tests only; an ordinary default is returned with the blanks it was
    // stored with.
    std::string trimmed = trim(mr_data);
    if (trimmed.empty()) return std::nullopt;
    if (trimmed.front() != '#') return mr_data;
    if (trimmed == "#WORKTIME") return format_date(defaults.work_date);
    if (trimmed == "#WORKNAME") return defaults.user;
    return std::nullopt;
}

// A default text as the value its column stores.
db::Value pull_column_default(const db::ColumnDef& column, const std::string& text) {
    using Kind = db::ColumnType::Kind;
    switch (column.type.kind) {
        case Kind::Integer:
        case Kind::Decimal:
        case Kind::Identity: {
            // Blank text can still arrive here, for instance when "#WORKNAME" meets an empty
            // operator name; it gives an empty Value instead of the error below.
            if (trim(text).empty()) return db::Value();
            auto number = Decimal::parse(text);
            if (!number) throw FormsError("字段" + column.name + "的默认值不是数字: " + text);
            // Only Decimal columns are rounded, to the scale of the column: with scale 2, a
            // default of 1.239 is cut to two decimals before it is stored.
            return column.type.kind == Kind::Decimal ? db::Value(number->rounded(column.type.scale))
                                                     : db::Value(*number);
        }
        case Kind::Date: {
            if (trim(text).empty()) return db::Value();
            auto date = parse_date(trim(text));
            if (!date) throw FormsError("字段" + column.name + "的默认值不是日期: " + text);
            // Parsing and formatting again stores the date in the one form of format_date, however
            // the default was written.
            return db::Value(format_date(*date));
        }
        case Kind::Text: return db::Value(text);
    }
    return db::Value(text);
}

// The pick list takes the rows with Cxh above 0 in Cxh order; a pull takes all rows in `xh` order.
// The caller adds "ADD" to the table name for line mappings and leaves it off for header mappings.
db::ResultSet pull_mapping_rows(db::Connection& connection, const std::string& receiving, const std::string& prefix,
                                bool listed_only) {
    std::string sql = "select * from comparetable where tablename=? and Ctablename=?";
    sql += listed_only ? " and Cxh>0 order by Cxh" : " order by xh";
    return connection.query(sql, {trim(receiving), trim(prefix)});
}

// The receiving header fields in mapping order: each row's default, then
// its source value when there is one.
std::vector<PulledHeaderValue> pull_header_writes(const PullDefaults& defaults, const db::ResultSet& rows,
                                                  const db::ResultSet& source, int field_count) {
    std::vector<PulledHeaderValue> writes;
    const db::Row& header = source.rows.front();
    for (auto& row : rows.rows) {
        // `xh` counts from 1: 3 becomes index 2. Rows that point outside the window's fields are
        // skipped without an error.
        int index = pull_int_of(row, rows, "xh") - 1;
        if (index < 0 || index >= field_count) continue;
        if (auto value = pull_mapping_default(defaults, pull_text_of(row, rows, "mr_data")))
            writes.push_back({index, *value});
        std::string column = trim(pull_text_of(row, rows, "xzfieldname"));
        if (column.empty()) continue;
        int field = source.column_index(column);
        if (field < 0) throw FormsError("来源单据中没有字段" + column);
        // A null in the source writes nothing, so the default stands. With default A, a source
        // value B gives the writes A, B, and a null gives A alone.
        if (!header.at(field).is_null()) writes.push_back({index, header.at(field).text()});
    }
    return writes;
}

using PulledLineValues = std::vector<std::pair<std::string, db::Value>>;

// Keeps one entry per column: a later value replaces the earlier one but stays in its place, so
// insert_row is not handed the same column twice. The match is exact, which works because callers
// pass the name from the table definition.
void pull_put(PulledLineValues& values, const std::string& column, db::Value value) {
    for (auto& [name, old] : values)
        if (name == column) {
            old = std::move(value);
            return;
        }
    values.emplace_back(column, std::move(value));
}

// One receiving line per source line: DH first, then each mapping row's
// default and source value in `xh` order.
std::vector<PulledLineValues> pull_line_inserts(const PullDefaults& defaults, const db::ResultSet& rows,
                                                const db::ResultSet& source, const db::TableDef& target,
                                                const std::string& number) {
    const std::string dh = pull_require_column(target, "dh").name;
    std::vector<PulledLineValues> inserts;
    for (auto& line : source.rows) {
        PulledLineValues values;
        pull_put(values, dh, db::Value(number));
        for (auto& row : rows.rows) {
            // Looked up before the default and source are tried, so a mapping row with an unknown
            // receiving column fails the pull even when it would write nothing.
            const db::ColumnDef& column = pull_require_column(target, pull_text_of(row, rows, "fieldname"));
            if (auto value = pull_mapping_default(defaults, pull_text_of(row, rows, "mr_data")))
                pull_put(values, column.name, pull_column_default(column, *value));
            std::string from = trim(pull_text_of(row, rows, "xzfieldname"));
            if (from.empty()) continue;
            int field = source.column_index(from);
            if (field < 0) throw FormsError("来源单据中没有字段" + from);
            // The value goes over as the source query returned it, without the conversion that
            // defaults get in pull_column_default.
            if (!line.at(field).is_null()) pull_put(values, column.name, line.at(field));
        }
        inserts.push_back(std::move(values));
    }
    return inserts;
}

}  // namespace

// Both tables are looked up before the transaction opens, so a wrong prefix throws before either
// update. Lines and header change together, because the lines carry a djzt of their own.
void complete_source_order(db::Connection& connection, const std::string& prefix, const std::string& source_number) {
    db::TableDef lines = db::require_table_def(connection, prefix + "2");
    db::TableDef header = db::require_table_def(connection, prefix + "1");
    db::Transaction transaction(connection);
    connection.execute("update " + connection.quote_identifier(lines.name) + " set djzt=? where dh=?",
                       {kCompletedOrderState, source_number});
    connection.execute("update " + connection.quote_identifier(header.name) + " set djzt=? where dh=?",
                       {kCompletedOrderState, source_number});
    transaction.commit();
}

std::string pull_question(const std::string& number) { return kPullQuestionPrefix + number + kPullQuestionSuffix; }

// An `xz` of "#cgd" gives "cgd". Text without the leading "#", or a "#" followed by blanks only,
// is no pull field and gives nullopt.
std::optional<std::string> pull_source_prefix(db::Connection& connection, const std::string& header_table,
                                              const std::string& field_name) {
    metadata::Layout layout = metadata::Layout::kept(connection, header_table);
    const metadata::GridOptionRow* row = layout.find_by_column(trim(field_name));
    if (!row || !row->xz) return std::nullopt;
    std::string xz = trim(*row->xz);
    if (xz.empty() || xz.front() != '#') return std::nullopt;
    std::string prefix = trim(xz.substr(1));
    if (prefix.empty()) return std::nullopt;
    return prefix;
}

std::string build_import_picker_select(db::Connection& connection, const std::string& receiving_lines_table,
                                       const std::string& source_prefix) {
    db::TableDef source = db::require_table_def(connection, trim(source_prefix) + "2");
    db::ResultSet rows = pull_mapping_rows(connection, "ADD" + trim(receiving_lines_table), source_prefix, true);
    std::string list = connection.quote_identifier(pull_require_column(source, "dh").name) + " as " +
                       connection.quote_alias("单号");
    for (auto& row : rows.rows) {
        std::string type = trim(pull_text_of(row, rows, "fieldtype"));
        // For a numeric row a SHOW_MODULE of "01" is listed, while "02" or the single character
        // "0" is skipped. The test comes before the caption check, so a skipped row needs no
        // caption.
        if (!type.empty() && type.front() == 'N') {
            std::string show = trim(pull_text_of(row, rows, "SHOW_MODULE"));
            if (show.size() < 2 || (show[1] != '0' && show[1] != '1')) continue;
        }
        std::string caption = trim(pull_text_of(row, rows, "cgridcaption"));
        if (caption.empty())
            throw FormsError("调单对照中字段" + trim(pull_text_of(row, rows, "xzfieldname")) + "没有列名");
        const db::ColumnDef& column = pull_require_column(source, pull_text_of(row, rows, "xzfieldname"));
        list += ", " + connection.quote_identifier(column.name) + " as " + connection.quote_alias(caption);
    }
    return "select " + list + " from " + connection.quote_identifier(source.name);
}

// Reports every std::exception as Failed with its text, so callers must look at the outcome. On
// success nothing needs setting, since the result starts as Pulled.
PullResult pull_order_lines(db::Connection& connection, const PullDefaults& defaults,
                            const kinds::DocumentKind& kind, const std::string& receiving_number,
                            int header_field_count, const std::string& source_prefix,
                            const std::string& source_number) {
    const std::string prefix = trim(source_prefix);
    PullResult result;
    try {
        // An early answer that spares the reads below; it holds no lock, so the state is read
        // again inside the transaction.
        if (kinds::document_is_posted(connection, kind, receiving_number)) {
            result.outcome = PullOutcome::Posted;
            return result;
        }
        db::TableDef source_header = db::require_table_def(connection, prefix + "1");
        db::TableDef source_lines = db::require_table_def(connection, prefix + "2");
        db::TableDef target = db::require_table_def(connection, kind.lines_table);

        db::ResultSet header = connection.query(
            "select * from " + connection.quote_identifier(source_header.name) + " where dh=?", {source_number});
        db::ResultSet lines = connection.query(
            "select * from " + connection.quote_identifier(source_lines.name) + " where dh=? order by ID",
            {source_number});
        // An order is its header and its lines; half of one is not pulled.
        if (header.rows.empty() || lines.rows.empty()) {
            result.outcome = PullOutcome::NoSource;
            return result;
        }
        db::ResultSet line_rows = pull_mapping_rows(connection, "ADD" + kind.lines_table, prefix, false);
        // Line mappings are required, because without them the new lines would carry nothing but
        // their number. Header mappings are optional: with no rows the pull simply returns no
        // header writes.
        if (line_rows.rows.empty())
            throw FormsError("调单对照表中没有" + kind.lines_table + "从" + prefix + "调入的明细对照");
        db::ResultSet header_rows = pull_mapping_rows(connection, kind.header_table, prefix, false);

        // Everything is read and checked before anything is written.
        result.header_writes = pull_header_writes(defaults, header_rows, header, header_field_count);
        std::vector<PulledLineValues> inserts = pull_line_inserts(defaults, line_rows, lines, target, receiving_number);

        db::Transaction transaction(connection);
        // Posted by another client since the check above: nothing goes in.
        if (auto state = kinds::locked_posting_state(connection, kind, receiving_number);
            state && kinds::is_posted_state(*state)) {
            result.outcome = PullOutcome::Posted;
            // The header writes were filled before the transaction; left in place, they would hand
            // the window values for a pull that did not happen.
            result.header_writes.clear();
            return result;
        }
        const std::string xh = connection.quote_identifier(pull_require_column(target, "xh").name);
        const std::string pp = connection.quote_identifier(pull_require_column(target, "pp").name);
        // Runs before the inserts, otherwise it would also remove pulled lines that lack a model
        // or brand. The brackets keep the blank test together, so that `dh` limits all of it to
        // this document.
        connection.execute("delete from " + connection.quote_identifier(target.name) + " where (" +
                               blank_line_condition(kinds::BlankLines::ModelOrBrand, xh, pp) + ") and dh=?",
                           {receiving_number});
        for (auto& values : inserts) connection.insert_row(target.name, values);
        transaction.commit();
    } catch (const std::exception& e) {
        // The transaction object is already destroyed when this runs, since it lives inside the
        // try block; a throw before commit never reaches the commit.
        result.outcome = PullOutcome::Failed;
        result.failure = e.what();
        result.header_writes.clear();
    }
    return result;
}

}  // namespace morvantis::forms
