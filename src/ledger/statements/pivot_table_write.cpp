/*
 * Swaps a pivot table and its gridoption rows for new ones inside one transaction. Everything that
 * needs no database is prepared first, so the lock on the old table is held only for the writes.
 */
#include "ledger/statements/pivot_table_write.h"

#include "metadata/gridoption.h"

namespace morvantis::ledger::statements {

void replace_pivot_table(db::Connection& connection, PivotTable table) {
    db::TableDef def{table.name, table.columns};
    def.columns.push_back({"ID", db::ColumnType::identity()});
    std::vector<std::string> columns;
    // Leaves ID out, so the insert names only the columns that the rows carry values for.
    for (auto& column : table.columns) columns.push_back(column.name);

    std::vector<db::Row> layout_rows;
    int xh = 0;
    for (auto& column : table.layout)
        layout_rows.push_back({++xh, metadata::kPivotReportFormName, table.name, column.name, column.name,
                               column.fieldtype, 1, 1, 1, 1, "10", table.name});

    // The pivot's own table and layout: an archive shows it too.
    db::WorkTableWrites result_table(connection);
    db::Transaction transaction(connection);
    // Read once, because both the lock and the drop need a table that is there; a first refresh
    // skips both.
    const bool exists = connection.has_table(table.name);
    if (exists) connection.lock_table_for_update(table.name);
    // Clears the earlier layout first, or columns of names no longer found would stay listed.
    connection.execute("delete from gridoption where tablename = ?", {table.name});
    connection.insert_rows("gridoption",
                           {"xh", "formname", "tablename", "gridcaption", "fieldname", "fieldtype", "vshow", "appnull",
                            "onlyone", "appreadonly", "show_module", "login_id"},
                           std::move(layout_rows));
    if (exists) connection.drop_table(table.name);
    connection.create_table(def);
    if (!table.rows.empty()) connection.insert_rows(table.name, columns, std::move(table.rows));
    transaction.commit();
}

}  // namespace morvantis::ledger::statements
