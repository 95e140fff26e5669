#pragma once
// Tables and line procedures made from `gridoption`, and rows moved between
// databases table group by table group (backup, restore, data clearing and
// the business period close).
//
// Every procedure reports its failures to the caller as MetadataError (with
// each failure listed) and leaves the target as it was: the work on the
// target runs in one transaction, so a failed create keeps the old table.
//
// Other clients: a table that is dropped and made again is kept from every
// other client (Connection::lock_table_for_replacing) from before its
// definition and rows are read until the transaction ends, so a write that
// another client commits meanwhile is either read and carried over (Keep)
// or waits for the new table; a write under way when the rebuild starts is
// waited for. A table rows are copied into is kept from other writers
// (lock_table_for_update) from before its rows are deleted or counted.
//
// A re-created table keeps the indexes of the table it replaces, as far as
// their columns are still there; the procedures that re-create tables return
// a line for each index that went with a column, for the operator.
#include <string>
#include <string_view>
#include <vector>

#include "metadata/grid_select.h"
#include "platform/db/connection.h"

namespace morvantis::metadata {

// What a rebuilt table holds afterwards.
enum class RebuildData {
    Empty,  // dropped and re-created empty
    Keep,   // the rows carried over, columns by name, `ID`s kept
};

// Drops and re-creates one table on `target` from its rows on `metadata`,
// with the identity column `ID` last. With Keep, the rows of the old table
// are read in `ID` order and written into the new one with their `ID`s;
// columns the new table no longer has are left behind. Where `target` has
// no such table yet, the indexes are those of `metadata`'s table.
std::vector<std::string> rebuild_table(db::Connection& metadata, db::Connection& target, std::string_view table,
                                       RebuildData data);

// Drops and re-creates on `target` every member of the table group
// (`gridoption.login_id` = the group id), from the rows on `source`: tables
// empty and with `ID`, line-grid layouts as their line procedures (checked
// against the target's lines tables). A mode beginning with "1" also
// replaces the target's `gridoption` rows of each member by the source's.
// A group without members changes nothing. A member the target does not
// have yet takes the indexes of the source's table.
std::vector<std::string> rebuild_table_group(db::Connection& source, db::Connection& target,
                                             std::string_view group_id, std::string_view mode);

// Copies the rows of every table of the group from source to target (line
// layouts hold no rows and are passed over). Copy mode: second character "1"
// empties each target table first, "2" appends.
void copy_table_group(db::Connection& source, db::Connection& target, std::string_view group_id,
                      std::string_view mode);

// Copies the rows of one table that meet `condition` (empty, or " where ..."
// with bound values) into the target table; mode "?1" first deletes the
// target rows that meet the condition, "?2" appends.
//
// Rows are read in `ID` order. Into a target table that holds no rows when
// the copy starts (a new or emptied table) they keep their `ID`s, since other
// rows refer to them (the stock ledger to its source lines); appended to rows
// already there they get new ones. Columns pair by name; a source column the
// target lacks is left out.
void copy_table_rows(db::Connection& source, db::Connection& target, std::string_view source_table,
                     std::string_view target_table, const SqlCondition& condition, std::string_view mode);

// Drops (when it exists) and re-creates one work table on `connection` from
// its rows there, empty and without identity column, under its name as the
// rows spell it. Throws MetadataError when the table has no rows.
std::vector<std::string> create_table_from_gridoption(db::Connection& connection, std::string_view table);

}  // namespace morvantis::metadata
