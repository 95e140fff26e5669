#pragma once
// Rows loaded into a table with the `ID`s they bring (a backup file's rows,
// a table copied from another database): loaded as given, at the engine's
// bulk speed (Connection::load_rows), in as many batches as the caller reads
// them in, after which the table's identity continues past the highest `ID`
// loaded, so that the next row the table numbers itself does not collide
// with them. Runs in the caller's transaction.
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace morvantis::db {

class IdKeepingLoad {
public:
    // `keeps_ids`: the columns include the table's identity column, whose
    // values the rows bring; otherwise the table numbers the rows itself
    // and finish() leaves its identity alone.
    IdKeepingLoad(Connection& target, std::string table, std::vector<std::string> columns, bool keeps_ids);

    // Loads a batch of rows, their values in the order of the columns.
    void insert(std::vector<Row> rows);
    // Loads the rows `next` gives as they come (Connection::load_rows).
    void load(const Connection::RowSource& next);
    // After the last batch: the identity continues past the highest `ID`.
    void finish();

private:
    Connection& target_;
    std::string table_;
    std::vector<std::string> columns_;
    bool keeps_ids_;
};

}  // namespace morvantis::db
