#pragma once
// Numbers drawn from a counter row: one row of a table holds the last number
// drawn. next_number adds one to it and returns the new value in one
// statement inside a Transaction, so two clients drawing at once never get
// the same number and no number is lost:
// - on the embedded engine the transaction begins immediate, which
//   serialises writers on the database;
// - on PostgreSQL the update locks the row until the transaction ends; a
//   second client's update waits and then adds to the committed value.
// Called inside a caller's transaction the draw joins it: the row stays
// locked until that transaction ends, and a rollback gives the number back.
// Document numbering draws its numbers here.
#include <cstdint>
#include <string>

#include "platform/db/connection.h"

namespace morvantis::db {

struct Counter {
    std::string table;         // the table of counter rows
    std::string key_column;    // the column that picks the row
    Value key;                 // its value in the counter's row
    std::string value_column;  // an integer column: the last number drawn (null counts as 0)
};

// Throws DbError(NotFound) when there is no such row, DbError(Invalid) when
// the key picks several.
std::int64_t next_number(Connection& connection, const Counter& counter);

}  // namespace morvantis::db
