/*
 * Builds list-grid select statements from a table's layout rows and computes the totals shown
 * under the lists. The public select builders all end in one internal routine, which checks each
 * field against the database catalogue before quoting it. Totals come either from a single SQL sum
 * statement over the filtered table or from adding up cell texts already in memory.
 */
#include "metadata/grid_select.h"

#include "common/decimal.h"
#include "common/text.h"
#include "metadata/metadata_error.h"

namespace morvantis::metadata {

SelectMode select_mode_of(std::string_view mode) { return trim(mode) == "1" ? SelectMode::Shown : SelectMode::All; }

std::string build_grid_select(db::Connection& connection, std::string_view table, SelectMode mode) {
    return build_grid_select(connection, metadata::Layout::kept(connection, table), mode);
}

namespace {

std::string grid_select(db::Connection& connection, const metadata::Layout& layout, SelectMode mode,
                        std::string_view from, bool keyed) {
    // An empty layout is reported apart from a missing table, since the first is a gap in
    // gridoption and the second in the database.
    if (layout.empty()) throw MetadataError("表" + layout.table() + "没有字段定义(gridoption)");
    auto def = connection.table_def(layout.table());
    if (!def) throw MetadataError("表不存在: " + layout.table());
    std::string list;
    bool shows_key = false;
    for (auto& row : layout.rows()) {
        // Skipped rows are not checked at all, so a hidden row naming an unknown field passes in
        // Shown mode and throws in All mode.
        if (mode == SelectMode::Shown && !row.vshow) continue;
        if (!row.in_select_list()) continue;
        auto* column = def->column(row.column());
        if (!column) throw MetadataError("表" + def->name + "中没有字段" + row.column() + "(" + row.caption() + ")");
        if (row.caption().empty()) throw MetadataError("表" + def->name + "的字段" + row.column() + "没有显示名称");
        if (!list.empty()) list += ", ";
        // The name comes from the catalogue's column, not from the layout row, so the statement
        // carries the database's own spelling.
        list += connection.quote_identifier(column->name) + " as " + connection.quote_alias(row.caption());
        shows_key = shows_key || iequals(column->name, "ID");
    }
    // Tested before the key is added, so an ID alone does not count as something to show.
    if (list.empty()) throw MetadataError("表" + def->name + "没有可显示的字段");
    // Added without an alias, so it keeps its own name: two shown columns give a third, "ID", at
    // the end. A table without that column gets the plain list.
    if (keyed && !shows_key)
        if (auto* key = def->column("ID")) list += ", " + connection.quote_identifier(key->name);
    return "select " + list + " from " +
           (from.empty() ? connection.quote_identifier(def->name) : std::string(from));
}

}  // namespace

std::string build_grid_select(db::Connection& connection, const metadata::Layout& layout, SelectMode mode,
                              std::string_view from) {
    return grid_select(connection, layout, mode, from, false);
}

std::string build_keyed_grid_select(db::Connection& connection, const metadata::Layout& layout, SelectMode mode,
                                    std::string_view from) {
    return grid_select(connection, layout, mode, from, true);
}

std::vector<FooterTotal> gridoption_totals(db::Connection& connection, std::string_view table, bool visible_only,
                                           const SqlCondition& condition, bool list_has_rows, int grid_columns,
                                           std::string_view from) {
    metadata::Layout layout = metadata::Layout::kept(connection, table);
    std::vector<FooterTotal> totals;
    std::optional<db::TableDef> def;
    std::string sums;
    int visited = 0;
    for (auto& row : layout.rows()) {
        // Counts the rows walked, not the totals found: with `grid_columns` 3, a total marked on
        // the fourth counted row is left out. Hidden rows use up no place when `visible_only` is
        // set.
        if (visited >= grid_columns) break;
        if (visible_only && !row.vshow) continue;
        ++visited;
        if (!row.has_footer_total()) continue;
        // Entered as "0.00" first, so the entry is complete even when no sum is read.
        totals.push_back({row.gridcaption, row.column(), "0.00"});
        if (!list_has_rows) continue;
        // The table definition is fetched once, at the first total that needs it, and not at all
        // for a list without totals or rows.
        if (!def) def = connection.table_def(layout.table());
        if (!def) throw MetadataError("表不存在: " + layout.table());
        auto* column = def->column(row.column());
        if (!column) throw MetadataError("表" + def->name + "中没有字段" + row.column());
        sums += std::string(sums.empty() ? "" : ", ") + "sum(" + connection.quote_identifier(column->name) + ")";
    }
    // Past this point `def` is set and every entry of `totals` has its sum at the same position,
    // because `list_has_rows` does not change during the walk.
    if (sums.empty()) return totals;
    // One read of the filtered rows for every total.
    auto result = connection.query("select " + sums + " from " +
                                       (from.empty() ? connection.quote_identifier(def->name) : std::string(from)) +
                                       condition.text,
                                   condition.params);
    const db::Row* values = result.rows.empty() ? nullptr : &result.rows.front();
    for (std::size_t k = 0; k < totals.size(); ++k) {
        // A sum over no rows is null and becomes zero through decimal_or_zero.
        db::Value sum = values && k < values->size() ? (*values)[k] : db::Value();
        totals[k].text = format_amount(sum.decimal_or_zero());
    }
    return totals;
}

std::vector<FooterTotal> grid_column_totals(const ColumnTexts& grid, int key_columns) {
    std::vector<FooterTotal> totals;
    // `key_columns` must not be negative, as it indexes the captions; at or past their count the
    // result is empty.
    for (int c = key_columns; c < static_cast<int>(grid.captions.size()); ++c) {
        Decimal sum;
        // Short rows and cells that do not parse as a number add nothing. Cells "12.50" and "3"
        // give "15.50", while "5" and "-5" give "0".
        for (auto& row : grid.rows)
            if (c < static_cast<int>(row.size()))
                if (auto d = Decimal::parse(trim(row[c]))) sum += *d;
        totals.push_back({grid.captions[c], {}, sum.is_zero() ? "0" : format_amount(sum)});
    }
    return totals;
}

}  // namespace morvantis::metadata
