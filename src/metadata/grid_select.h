#pragma once
// The select lists through which every list grid reads its table, each
// column under its caption, and the footer totals under the list.
#include <string>
#include <string_view>
#include <vector>

#include "metadata/gridoption.h"
#include "platform/db/connection.h"

namespace morvantis::metadata {

// "1": the shown rows; "2": all rows. Number rows take part only with "0"
// or "1" at position 2 of `show_module`.
enum class SelectMode { Shown, All };
// "1" is Shown, anything else All.
SelectMode select_mode_of(std::string_view mode);

// The select of the table's included rows, without where or order by:
//   select "ckbm" as "仓库编码", "ckmc" as "仓库名称" from "ckda"
// Table and field names are checked against the catalogue and quoted, and so
// are the captions, so a caption with a blank or "/" works. Throws MetadataError
// when the table or a field does not exist, a caption is empty, or no row is
// included.
std::string build_grid_select(db::Connection& connection, std::string_view table, SelectMode mode);
// `from`, when given, is read in place of the table: a select standing in
// for it under its name (queries/query_condition.h).
std::string build_grid_select(db::Connection& connection, const metadata::Layout& layout, SelectMode mode,
                              std::string_view from = {});
// The same with the table's `ID` last under its own name, when the table
// has one and no row shows it: a data control hides that column and reads
// the rows a page at a time by it, so a result of a million rows opens on
// its first page. For a select from a stand-in (`from`), whose key the data
// control cannot add itself as it does for a select from one table.
std::string build_keyed_grid_select(db::Connection& connection, const metadata::Layout& layout, SelectMode mode,
                                    std::string_view from = {});

// The where part of a list's current recordset: empty, or " where ..." with
// its values as bound parameters.
struct SqlCondition {
    std::string text;
    db::Params params;
};

struct FooterTotal {
    std::string caption;
    std::string column;
    std::string text;  // "0.00" format
};

// The footer totals of a list: for every number row marked "2" at position 1
// of `show_module`, the sum of its column over the whole filtered table
// (`condition`), formatted "0.00". The walk takes one row per grid column
// (the fixed column counted: `grid_columns`), visible rows only or all rows.
// With `list_has_rows` false (the list is empty or at its end) every total
// is "0.00" and no sum is read. All the sums are read in one statement,
// from `from` in place of the table when given (as build_grid_select).
// Throws MetadataError for a field that the table lacks; a refused sum reaches
// the caller as db::DbError.
std::vector<FooterTotal> gridoption_totals(db::Connection& connection, std::string_view table, bool visible_only,
                                           const SqlCondition& condition, bool list_has_rows, int grid_columns,
                                           std::string_view from = {});

// The sums of the statistics result columns after the key columns: the
// caption of each column and its total ("0" for a zero sum, else "0.00").
// `columns` holds the column captions and `cells(row, column)` the shown
// texts of the data rows.
struct ColumnTexts {
    std::vector<std::string> captions;
    std::vector<std::vector<std::string>> rows;
};
std::vector<FooterTotal> grid_column_totals(const ColumnTexts& grid, int key_columns);

}  // namespace morvantis::metadata
