/*
 * Fills in the names of codes that a document's lines hold without one. The line layout gives the
 * key column, the name column and the lookup select. One query collects the distinct codes that
 * lack a name, one lookup fetches their records, and each code found gets an update that fills
 * only the empty text columns. Records are matched to codes by trimmed, lower-cased text, while
 * the updates address the lines by the code exactly as stored.
 */
#include "forms/records/line_names.h"

#include <map>
#include <utility>
#include <vector>

#include "common/text.h"
#include "forms/records/forms_error.h"
#include "kinds/document_kind.h"
#include "metadata/gridoption.h"
#include "platform/db/bind_marks.h"
#include "platform/db/connection.h"
#include "platform/db/key_order.h"

namespace morvantis::forms {

namespace line_names_detail {

// Takes a column that is already quoted, since the text goes into the SQL as it stands.
std::string empty_condition(const std::string& column) {
    return "(" + column + " is null or trim(" + column + ") = '')";
}

// The lines table's column of a line layout row; empty when the table lacks it.
std::string stored_column(const db::TableDef& table, const metadata::GridOptionRow& row) {
    const db::ColumnDef* column = table.column(row.column());
    return column ? column->name : std::string();
}

}  // namespace line_names_detail

void name_lines_from_codes(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number,
                           std::string_view code_column) {
    namespace lnd = line_names_detail;
    // The name is put into the lookup's SQL unquoted, so anything but a plain identifier is
    // refused before a query is built.
    if (!is_plain_identifier(code_column)) throw FormsError("代码的查询字段不正确: " + std::string(code_column));
    const metadata::Layout layout = metadata::Layout::kept(connection, kind.line_procedure);
    const std::vector<const metadata::GridOptionRow*> shown = layout.shown();
    // At least a key and a name column are needed, and without a lookup select on the key row
    // there is nothing to search with.
    if (shown.size() < 2 || trim(shown[0]->xzfieldname).empty()) return;
    const db::TableDef table = db::require_table_def(connection, kind.lines_table);
    const std::string key_name = lnd::stored_column(table, *shown[0]);
    const std::string name_name = lnd::stored_column(table, *shown[1]);
    if (key_name.empty() || name_name.empty()) return;
    const std::string lines = connection.quote_identifier(table.name);
    const std::string key = connection.quote_identifier(key_name);
    const std::string name_empty = lnd::empty_condition(connection.quote_identifier(name_name));

    // The codes as the lines hold them, each with the lines it names.
    std::vector<std::string> stored_codes;
    // The codes are kept untrimmed, because the update below compares the key column with this
    // very text.
    for (auto& row : connection
                         .query("select distinct " + key + " from " + lines + " where dh = ? and " + key +
                                    " is not null and trim(" + key + ") <> '' and " + name_empty,
                                {number})
                         .rows)
        stored_codes.push_back(row.at(0).text());
    if (stored_codes.empty()) return;

    db::Params codes;
    for (auto& code : stored_codes) codes.emplace_back(trim(code));
    // Of several records of a code, the first entered, as Enter takes it.
    std::map<std::string, db::Row> found;
    const std::string lookup =
        trim(shown[0]->xzfieldname) + " and " + std::string(code_column) + " in (" + db::bind_marks(codes.size()) + ")";
    // The first record of a code wins, since emplace ignores a key already present. Column 0 must
    // be the code: "AB1 " and "ab1" both become the key "ab1".
    for (auto& record : connection.query(db::in_key_order(connection, lookup), codes).rows)
        if (!record.empty()) found.emplace(ascii_lower(trim(record.at(0).text())), std::move(record));

    for (const std::string& code : stored_codes) {
        auto record = found.find(ascii_lower(trim(code)));
        if (record == found.end()) continue;
        std::string assignments;
        db::Params params;
        // Column k of the record belongs to shown row k. Column 0 is the code itself and is
        // skipped, and the shorter of the two lists ends the copy.
        for (std::size_t k = 1; k < record->second.size() && k < shown.size(); ++k) {
            const metadata::GridOptionRow& row = *shown[k];
            const metadata::FieldClass field_class = row.field_class();
            const db::Value& value = record->second[k];
            if (field_class == metadata::FieldClass::Number || field_class == metadata::FieldClass::Date ||
                value.is_null() || trim(value.text()).empty())
                continue;
            const std::string column_name = lnd::stored_column(table, row);
            if (column_name.empty()) continue;
            const std::string column = connection.quote_identifier(column_name);
            if (!assignments.empty()) assignments += ", ";
            // The test is made for each line, so one statement can fill a column on one line and
            // keep what another line holds there.
            assignments += column + " = case when " + lnd::empty_condition(column) + " then ? else " + column + " end";
            params.emplace_back(ascii_upper(trim(value.text())));
        }
        if (assignments.empty()) continue;
        // The number and the code follow the assigned values, in the order of the question marks
        // in the statement.
        params.emplace_back(number);
        params.emplace_back(code);
        connection.execute(
            "update " + lines + " set " + assignments + " where dh = ? and " + key + " = ? and " + name_empty, params);
    }
}

}  // namespace morvantis::forms
