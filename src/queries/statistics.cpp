/*
 * Builds one grouped select from a statistics request and returns it unexecuted. Captions are
 * trimmed, blank ones dropped, and the rest resolved through the table's layout to catalogue
 * columns, whose quoted names fill the select, group by and order by lists. The filter rows supply
 * the where text with its bound parameters, and query_source() supplies what is read from.
 */
#include "queries/statistics.h"

#include "common/text.h"
#include "forms/records/forms_error.h"
#include "platform/db/connection.h"
#include "queries/query_condition.h"

namespace morvantis::queries {
namespace {

struct StatisticsColumn {
    std::string sql;    // the quoted column
    std::string alias;  // the quoted caption
    int places = 0;
};

std::vector<std::string> chosen_captions(const std::vector<std::string>& captions) {
    std::vector<std::string> chosen;
    for (auto& caption : captions)
        if (!trim(caption).empty()) chosen.push_back(trim(caption));
    return chosen;
}

StatisticsColumn statistics_column(db::Connection& connection, const forms::ConditionBuilder& builder,
                                   const db::TableDef& table, const std::string& caption) {
    // Two lookups have to succeed: the layout row with this caption, then the catalogue column
    // that row names. Either one missing throws, so a name reaches the SQL only after the
    // catalogue has confirmed it.
    const metadata::GridOptionRow* field = builder.layout().find_by_caption(caption);
    if (!field) throw forms::FormsError("表" + builder.layout().table() + "中没有统计项目: " + caption);
    const db::ColumnDef* column = table.column(field->column());
    if (!column) throw forms::FormsError("表" + table.name + "中没有字段" + field->column() + "(" + caption + ")");
    return {connection.quote_identifier(column->name), connection.quote_alias(caption), column->type.scale};
}

}  // namespace

StatisticsStatement build_statistics(db::Connection& connection, const StatisticsRequest& request) {
    StatisticsStatement statement;
    const std::vector<std::string> groups = chosen_captions(request.group_by);
    const std::vector<std::string> sums = chosen_captions(request.sums);
    // Both refusals return before the connection is used and leave sql empty, so a caller has to
    // check refusal before running the statement.
    if (groups.empty()) {
        statement.refusal = StatisticsRefusal::NoGroupField;
        return statement;
    }
    if (sums.empty()) {
        statement.refusal = StatisticsRefusal::NoSumField;
        return statement;
    }

    forms::ConditionBuilder builder(connection, trim(request.table));
    const db::TableDef table = db::require_table_def(connection, builder.layout().table());
    forms::QueryCondition condition = builder.build(request.rows, request.joiners, forms::RowJoin::Flat);

    std::string select, group_by, order_by;
    // Groups A and B over columns a and b give select "a as A, b as B", group by "a, b" and order
    // by "a nulls first, b nulls first" (quoting left out).
    for (auto& caption : groups) {
        StatisticsColumn column = statistics_column(connection, builder, table, caption);
        select += (select.empty() ? "" : ", ") + column.sql + " as " + column.alias;
        group_by += (group_by.empty() ? "" : ", ") + column.sql;
        order_by += (order_by.empty() ? "" : ", ") + column.sql + " nulls first";
    }
    // A leading comma is fine here because at least one group column already stands in select.
    // sum_places grows in the same order, so entry i describes result column group_columns + i.
    for (auto& caption : sums) {
        StatisticsColumn column = statistics_column(connection, builder, table, caption);
        select += ", sum(" + column.sql + ") as " + column.alias;
        statement.sum_places.push_back(column.places);
    }
    const QuerySource source = query_source(connection, trim(request.table));
    // An empty from means the source names nothing of its own, and the plain quoted table is read.
    const std::string from = source.from.empty() ? connection.quote_identifier(table.name) : source.from;

    statement.sql =
        "select " + select + " from " + from + condition.where.text + " group by " + group_by + " order by " + order_by;
    statement.params = std::move(condition.where.params);
    statement.group_columns = static_cast<int>(groups.size());
    statement.mismatched = std::move(condition.mismatched);
    return statement;
}

std::string statistics_refusal_message(StatisticsRefusal refusal) {
    switch (refusal) {
        case StatisticsRefusal::NoGroupField: return kNoGroupFieldMessage;
        case StatisticsRefusal::NoSumField: return kNoSumFieldMessage;
        case StatisticsRefusal::None: break;
    }
    return {};
}

}  // namespace morvantis::queries
