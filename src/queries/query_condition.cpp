/*
 * Serves the query and statistics windows from a table's layout. Two parts work on the positional
 * marks in `show_module`: one reads them to choose the fields that can be summed, the other
 * rewrites the third mark to store default query rows. The last part builds the text a query reads
 * from, replacing a stored cost amount with a computed one where the kind of document calls for
 * it.
 */
#include "queries/query_condition.h"

#include "metadata/kept_layouts.h"
#include "common/text.h"
#include "kinds/document_kinds.h"
#include "kinds/stock_facet.h"
#include "platform/db/connection.h"

namespace morvantis::queries {

// A number field without the "20" mark lands in neither list.
StatisticsFieldLists statistics_field_lists(const metadata::Layout& layout) {
    StatisticsFieldLists lists;
    for (auto& row : layout.rows()) {
        if (row.field_class() != metadata::FieldClass::Number) lists.group_by.push_back(row.caption());
        else if (row.show_module_at(1) == '2' && row.show_module_at(2) == '0') lists.sums.push_back(row.caption());
    }
    return lists;
}

// Examples: null for row 2 gives "092", "2" for row 1 gives "291", and "20315" for row 4 gives
// "20415". Leading blanks are trimmed first and do not count as positions.
std::string show_module_with_default_row(const std::optional<std::string>& show_module, int row_number) {
    std::string old = show_module ? trim(*show_module) : std::string();
    std::string value = old.substr(0, std::min<std::size_t>(2, old.size()));
    if (value.size() < 1) value += '0';
    if (value.size() < 2) value += '9';
    // Adds exactly one character, so the row number must be a single digit or the later positions
    // would lose their meaning.
    value += static_cast<char>('0' + row_number);
    if (old.size() > 3) value += old.substr(3);
    return value;
}

int store_default_query_rows(db::Connection& connection, const metadata::Layout& layout,
                             const std::vector<std::string>& captions) {
    db::Transaction transaction(connection);
    int written = 0;
    // A blank or unknown caption is skipped but still uses up its row: "A", "", "B" give A the
    // number 1 and B the number 3. Captions beyond the query row count are ignored.
    for (std::size_t i = 0; i < captions.size() && i < static_cast<std::size_t>(forms::kQueryRowCount); ++i) {
        std::string caption = trim(captions[i]);
        if (caption.empty()) continue;
        const metadata::GridOptionRow* field = layout.find_by_caption(caption);
        if (!field) continue;
        // Read afresh: the layout may be older than the row.
        db::Value stored = connection.scalar("select show_module from gridoption where id=?", {field->id});
        std::optional<std::string> current;
        if (!stored.is_null()) current = stored.text();
        connection.execute("update gridoption set show_module=? where id=?",
                           {show_module_with_default_row(current, static_cast<int>(i) + 1), field->id});
        // Counts updates: a caption given in two rows is written twice, counts twice and keeps the
        // later number.
        ++written;
    }
    transaction.commit();
    // What shows the condition reads it back at once.
    metadata::forget_kept_layouts(connection);
    return written;
}

QuerySource query_source(db::Connection& connection, std::string_view table_name) {
    QuerySource source;
    // The name as the kind's own window hands it over, letter case included.
    const kinds::DocumentKind* kind = kinds::find_kind_by_lines_table(table_name);
    // The lookup alone does not settle the match: the trimmed name must also equal the kind's
    // spelling exactly. Otherwise the empty source tells the caller to read the table itself.
    if (!kind || !kind->issue_cost || trim(table_name) != kind->lines_table) return source;
    const kinds::IssueCost& cost = *kind->issue_cost;
    db::TableDef table = db::require_table_def(connection, kind->lines_table);
    const db::ColumnDef& amount = db::require_column_def(table, cost.line_amount);
    const db::ColumnDef& price = db::require_column_def(table, cost.line_price);
    const db::ColumnDef& quantity = db::require_column_def(table, "sl");
    std::string columns;
    for (auto& column : table.columns) {
        if (!columns.empty()) columns += ", ";
        // Compared by address, which relies on `amount` referring to the element inside
        // table.columns and not to a copy.
        if (&column != &amount) {
            columns += connection.quote_identifier(column.name);
            continue;
        }
        // The product takes the amount column's type and name, so conditions and select lists can
        // go on naming that column.
        columns += connection.decimal_expression(
                       connection.quote_identifier(price.name) + " * " + connection.quote_identifier(quantity.name),
                       amount.type, table.name, amount.name) +
                   " as " + connection.quote_identifier(amount.name);
    }
    // The subselect carries the table's own name as alias, so references qualified with it still
    // resolve.
    source.from = "(select " + columns + " from " + connection.quote_identifier(table.name) + ") as " +
                  connection.quote_identifier(table.name);
    const metadata::Layout layout = metadata::Layout::load(connection, table.name);
    // Every layout row naming the amount column is recorded, since the places are kept by caption.
    for (auto& row : layout.rows())
        if (iequals(trim(row.column()), amount.name))
            source.computed_places.emplace_back(row.caption(), amount.type.scale);
    return source;
}

}  // namespace morvantis::queries
