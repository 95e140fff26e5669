/*
 * Turns a computed pivot into a stored table and writes the select that shows one. Both refreshes
 * hand their build to the same writer, which stops at a refusal or replaces the table. The display
 * select reads only the table definition and the layout rows, so it needs no fresh build.
 */
#include "ledger/statements/pivot_reports.h"

#include "common/text.h"
#include "ledger/statements/pivot_margin.h"
#include "ledger/statements/pivot_sales.h"
#include "metadata/gridoption.h"

namespace morvantis::ledger::statements {

namespace {

// A refusal returns ahead of the replace, so the table from the last refresh stays as it was.
RefreshOutcome write_pivot(db::Connection& connection, PivotBuild build) {
    RefreshOutcome outcome;
    if (!build.refusal.empty()) {
        outcome.refreshed = false;
        outcome.refusal = std::move(build.refusal);
        return outcome;
    }
    replace_pivot_table(connection, std::move(build.table));
    return outcome;
}

}  // namespace

RefreshOutcome refresh_margin_pivot(db::Connection& connection, const ProgressReport& progress) {
    return write_pivot(connection, compute_margin_pivot(connection, progress));
}

RefreshOutcome refresh_sales_pivot(db::Connection& connection, SalesPivot pivot, const ProgressReport& progress) {
    return write_pivot(connection, compute_sales_pivot(connection, pivot, progress));
}

std::string pivot_display_select(db::Connection& connection, std::string_view table) {
    db::TableDef def = db::require_table_def(connection, table);
    // The catalogue may keep a name in other letters than it was made with
    // (the server engine folds them): the layout rows spell the columns as made.
    metadata::Layout layout = metadata::Layout::load(connection, def.name);
    std::string list;
    // Points into def.columns, so that vector must not change before the order clause is built.
    const db::ColumnDef* id = nullptr;
    for (auto& column : def.columns) {
        if (column.type.kind == db::ColumnType::Kind::Identity || iequals(column.name, "ID")) {
            id = &column;
            continue;
        }
        // A column without a layout row keeps the catalogue's spelling: the sales pivots give M合计
        // none, and it still shows as 合计.
        std::string spelled = column.name;
        if (auto* row = layout.find_by_column(column.name)) spelled = row->column();
        // Every column is "M" followed by what it shows.
        std::string caption = spelled.size() > 1 ? spelled.substr(1) : spelled;
        if (!list.empty()) list += ",";
        list += connection.quote_identifier(column.name) + " as " + connection.quote_alias(caption);
    }
    std::string select = "select " + list + " from " + connection.quote_identifier(def.name);
    if (id) select += " order by " + connection.quote_identifier(id->name);
    return select;
}

}  // namespace morvantis::ledger::statements
