#include "queries/query_condition.h"

#include "common/text.h"
#include "kinds/document_kinds.h"
#include "kinds/stock_facet.h"
#include "platform/db/connection.h"

namespace morvantis::queries {

StatisticsFieldLists statistics_field_lists(const metadata::Layout& layout) {
    StatisticsFieldLists lists;
    for (auto& row : layout.rows()) {
        if (row.field_class() != metadata::FieldClass::Number) lists.group_by.push_back(row.caption());
        else if (row.show_module_at(1) == '2' && row.show_module_at(2) == '0') lists.sums.push_back(row.caption());
    }
    return lists;
}

std::string show_module_with_default_row(const std::optional<std::string>& show_module, int row_number) {
    std::string old = show_module ? trim(*show_module) : std::string();
    std::string value = old.substr(0, std::min<std::size_t>(2, old.size()));
    if (value.size() < 1) value += '0';
    if (value.size() < 2) value += '9';
    value += static_cast<char>('0' + row_number);
    if (old.size() > 3) value += old.substr(3);
    return value;
}

int store_default_query_rows(db::Connection& connection, const metadata::Layout& layout,
                             const std::vector<std::string>& captions) {
    db::Transaction transaction(connection);
    int written = 0;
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
        ++written;
    }
    transaction.commit();
    return written;
}

bool refresh_query_costs(db::Connection& connection, std::string_view table_name) {
    // The name as the kind's own window hands it over, letter case included.
    const kinds::DocumentKind* kind = kinds::find_kind_by_lines_table(table_name);
    if (!kind || !kind->issue_cost || trim(table_name) != kind->lines_table) return false;
    const kinds::IssueCost& cost = *kind->issue_cost;
    connection.execute("update " + connection.quote_identifier(kind->lines_table) + " set " +
                       connection.quote_identifier(cost.line_amount) + " = " +
                       connection.quote_identifier(cost.line_price) + " * sl");
    return true;
}

}  // namespace morvantis::queries
