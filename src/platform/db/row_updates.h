#pragma once
// Many rows of one table updated by their key, each to values of its own,
// in the form that costs least on the connection's engine:
// - where a statement costs no round trip (Connection::round_trips_are_cheap,
//   the embedded engine), one single-row statement a row, prepared once and
//   bound per row: an update from a values list would have the engine build,
//   fill and free a table of its own for the list each time it runs;
// - otherwise one "update ... from (values ...) as v" over many rows, padded
//   to a power of two rows (the last repeated: updating a row to the same
//   values twice changes nothing) so that the statement's text is one of a
//   few and stays prepared.
// The statements are appended to a batch, so that they travel with the
// writer's other statements (Connection::execute_batch).
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/connection.h"

namespace morvantis::db {

struct UpdatedColumn {
    UpdatedColumn(std::string name, ColumnType type, bool null_keeps = false)
        : name(std::move(name)), type(type), null_keeps(null_keeps) {}
    std::string name;  // as the table spells it, not quoted
    ColumnType type;   // how the server engine reads the list's value
    bool null_keeps;   // a null value keeps the stored one
};

class RowUpdates {
public:
    // `table` and `key` as the table spells them (quoted here); the key is an
    // integer column.
    RowUpdates(std::string table, std::string key, std::vector<UpdatedColumn> columns);

    // One row: its key, then one value per column, in the columns' order.
    void add(Params row);
    // Room for `rows` rows, for a caller that knows how many it adds.
    void reserve(std::size_t rows) { rows_.reserve(rows); }
    bool empty() const { return rows_.empty(); }
    std::size_t size() const { return rows_.size(); }

    // Appends the statements that make the updates (none for no rows).
    void append_to(const Connection& connection, std::vector<Connection::BatchStatement>& statements) const;
    // Makes the updates now, all or nothing (as Connection::execute_many);
    // returns the rows changed.
    std::int64_t execute(Connection& connection) const;

private:
    // The single-row statement, its parameters the columns' values, then the key.
    std::string single_row_sql(const Connection& connection) const;

    std::string table_;
    std::string key_;
    std::vector<UpdatedColumn> columns_;
    std::vector<Params> rows_;  // each: the columns' values, then the key
};

// How many rows a list of `rows` parameter rows is sent as: the next power
// of two, so that its statement's text is one of a few and stays prepared.
std::size_t padded_rows(std::size_t rows);

}  // namespace morvantis::db
