#pragma once
// Replaces a pivot table by a computed one: its gridoption rows (formname
// 我的报表, login_id the table: a table group of its own), the table made
// anew with its columns and a hidden `ID`, and its rows in display order.
// One transaction, which first locks the old table, so two refreshes at
// once run one after the other and each leaves a whole table; a failure
// keeps the old table and its rows. Throws db::DbError.
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace morvantis::ledger::statements {

struct PivotLayoutColumn {
    std::string name;
    std::string fieldtype;  // as gridoption states it ("VARCHAR(30)")
};

struct PivotTable {
    std::string name;
    std::vector<db::ColumnDef> columns;     // without `ID`, which is added last
    std::vector<PivotLayoutColumn> layout;  // the columns with a gridoption row, in `xh` order
    std::vector<db::Row> rows;              // one value per column, in display order
};

// A computed pivot, or why it cannot be built (nothing to build:
// "无出货记录！"; a name that cannot be a column or a key), in which case
// nothing was written.
struct PivotBuild {
    std::string refusal;
    PivotTable table;
};

void replace_pivot_table(db::Connection& connection, PivotTable table);

}  // namespace morvantis::ledger::statements
