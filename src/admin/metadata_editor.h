#pragma once
// The metadata editor's work on `gridoption` of one database: its row
// sources, the clean-up at opening, the checks of an edited field name and
// type, and building a table or line procedure from its rows.
//
// Transactions and refusals:
// - clean_up_metadata is one statement; add_metadata_row one insert through
//   the editor's recordset (its guard, if any, passed).
// - describe_build reads only; it throws forms::FormsError naming every row
//   that cannot make a column (before anything is dropped or asked).
// - build_from_metadata runs through metadata::rebuild_table (one transaction:
//   a failed create keeps the old table; a line procedure drops nothing).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/value.h"

namespace morvantis::db {
class Connection;
class PagedRecordset;
}  // namespace morvantis::db

namespace morvantis::admin {

// The grid's captions of the two fields whose edits are checked.
inline constexpr const char* kFieldNameCaption = "字段名称";
inline constexpr const char* kFieldTypeCaption = "字段类型";
// The longest field name the editor takes.
inline constexpr std::size_t kFieldNameMaxLength = 20;

// Every row of `gridoption` under the editor's captions, by form name and `xh`.
std::string metadata_rows_select();
// The rows of one table (the name as typed, bound, not trimmed).
std::string metadata_table_rows_select();

// Removes every row whose field name or type is null, empty or blanks only,
// in every table; returns the rows removed.
std::int64_t clean_up_metadata(db::Connection& connection);

// Adds a row to the editor's rows (`rows`, opened on one of the selects
// above) with its four flags shown, may be empty, unique and read-only set
// to 1 and nothing else; the new row stays current at the end. Throws what
// the insert throws, the new row forgotten.
void add_metadata_row(db::PagedRecordset& rows);

// The table names `gridoption` carries, in order; rows without one are left out.
std::vector<std::string> metadata_table_names(db::Connection& connection);

// Why a typed field name or type cannot be stored, or nullopt when it can:
// a name both engines take quoted (not blank, no quote or control character,
// at most 20 characters), a type the column mapping knows.
std::optional<std::string> field_name_problem(std::string_view name);
std::optional<std::string> field_type_problem(std::string_view type);

// What building a table from its rows would do, for the question before it.
struct BuildPlan {
    std::string table;              // as the rows spell it
    bool line_procedure = false;    // the last row in `xh` order is a line-grid row
    std::optional<std::int64_t> rows_held;  // the rows the table holds now (none: no such table)
};
// nullopt when no row carries the name.
std::optional<BuildPlan> describe_build(db::Connection& connection, std::string_view table);

// Drops and re-creates the table empty (or regenerates the line procedure)
// from its rows; returns the operator's notes on indexes that went.
std::vector<std::string> build_from_metadata(db::Connection& connection, const BuildPlan& plan);

}  // namespace morvantis::admin
