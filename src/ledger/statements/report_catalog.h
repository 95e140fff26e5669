#pragma once
// The reports of the report window by name: the table that holds each
// result, how the window shows it, the refresh that recomputes it, how its
// columns align and which total boxes it has. The window finds a report by
// its trimmed name, matched exactly; a name not listed shows and recomputes
// nothing.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/statements/statement_refresh.h"

namespace morvantis::db {
class Connection;
}
namespace morvantis::ledger::statements {

using ReportRefresh = std::function<RefreshOutcome(db::Connection&, const ProgressReport&)>;

enum class ReportShow {
    Select,      // a fixed select
    GridSelect,  // the shown gridoption columns of a table, then an order clause
    Pivot,       // a pivot table's columns as they now stand
    Empty,       // no result table: an empty grid
};

struct ReportEntry {
    std::string name;   // as the report list names it
    std::string table;  // the result table; empty when there is none
    ReportShow show = ReportShow::Select;
    // Select: the select; GridSelect: the gridoption table; Pivot: unused.
    std::string source;
    std::string order;       // GridSelect: appended to the built select
    ReportRefresh refresh;   // empty: the refresh button does nothing
    // Data columns (from 0) shown right-aligned and centred; `right_from`
    // aligns every column from that one to the last right (-1: none).
    std::vector<int> right_columns;
    std::vector<int> centre_columns;
    int right_from = -1;
    // After a refresh the total boxes are the gridoption totals of the
    // result table (all rows), not the refresh's own.
    bool gridoption_totals = false;
    // Showing the report fills the detail ledger's four total boxes.
    bool detail_ledger_totals = false;
};

// Every report, in the order the window compares them.
const std::vector<ReportEntry>& report_catalog();

// The report of a list name (trimmed first); nullptr when it is not one.
const ReportEntry* find_report(std::string_view name);

// The select that shows the report's stored result; empty for a report
// without a result table. Throws metadata::MetadataError (a table without layout rows)
// or db::DbError.
std::string report_show_select(db::Connection& connection, const ReportEntry& report);

}  // namespace morvantis::ledger::statements
