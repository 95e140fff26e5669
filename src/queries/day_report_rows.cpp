/*
 * Overwrites the first two rows of a day-report table in place. The caller opens a transaction,
 * fetches the two row ids, and passes them back with the figures; writing zeroes the whole table
 * first and then updates each of the two rows. Table and column names in the SQL come from the
 * table definition, and figures are bound as parameters.
 */
#include "queries/day_report_rows.h"

#include "platform/db/connection.h"

namespace morvantis::queries {

namespace {

void day_report_update_row(db::Connection& connection, const db::TableDef& def, std::int64_t id,
                           const DayReportFigures& figures) {
    // Without a figure the statement would have nothing after "set" and be invalid SQL.
    if (figures.empty()) return;
    std::string sql = "update " + connection.quote_identifier(def.name) + " set ";
    db::Params params;
    for (std::size_t k = 0; k < figures.size(); ++k) {
        if (k > 0) sql += ", ";
        // Placeholder and parameter are added in the same pass so that they stay in step; the id
        // must come last, after the figures.
        sql += connection.quote_identifier(db::require_column_def(def, figures[k].first).name) + "=?";
        params.emplace_back(figures[k].second.rounded(2));
    }
    sql += " where ID=?";
    params.emplace_back(id);
    connection.execute(sql, params);
}

}  // namespace

std::pair<std::int64_t, std::int64_t> day_report_row_ids(db::Connection& connection, const std::string& table) {
    db::TableDef def = db::require_table_def(connection, table);
    auto rows = connection.query("select ID from " + connection.quote_identifier(def.name) + " order by ID").rows;
    if (rows.size() < 2)
        throw DayReportRefusal("日报表" + table + "少于两行（本日、累计），无法写入统计结果。");
    return {rows[0][0].integer().value_or(0), rows[1][0].integer().value_or(0)};
}

void write_day_report_rows(db::Connection& connection, const std::string& table,
                           std::pair<std::int64_t, std::int64_t> ids, const DayReportFigures& day,
                           const DayReportFigures& cumulative) {
    db::TableDef def = db::require_table_def(connection, table);
    std::string zero;
    // Starts at 1 to spare the label column. Column types other than identity are not looked at,
    // so every remaining column must accept 0.
    for (std::size_t k = 1; k < def.columns.size(); ++k) {
        if (def.columns[k].type.kind == db::ColumnType::Kind::Identity) continue;
        zero += (zero.empty() ? "" : ", ") + connection.quote_identifier(def.columns[k].name) + "=0";
    }
    if (!zero.empty()) connection.execute("update " + connection.quote_identifier(def.name) + " set " + zero);
    // Must follow the zeroing; columns not named in the figures then stay 0.
    day_report_update_row(connection, def, ids.first, day);
    day_report_update_row(connection, def, ids.second, cumulative);
}

}  // namespace morvantis::queries
