/*
 * Passes rows to the target's bulk load, either from a batch in memory or from a caller's source,
 * and resets the identity at the end if the rows brought their own.
 */
#include "platform/db/id_keeping_load.h"

#include <utility>

namespace morvantis::db {

IdKeepingLoad::IdKeepingLoad(Connection& target, std::string table, std::vector<std::string> columns,
                             bool keeps_ids)
    : target_(target), table_(std::move(table)), columns_(std::move(columns)), keeps_ids_(keeps_ids) {}

void IdKeepingLoad::insert(std::vector<Row> rows) {
    if (rows.empty()) return;
    std::size_t next = 0;
    // Each call moves one row out of the batch; false ends the load.
    load([&](Row& row) {
        if (next == rows.size()) return false;
        row = std::move(rows[next++]);
        return true;
    });
}

void IdKeepingLoad::load(const Connection::RowSource& next) { target_.load_rows(table_, columns_, next); }

void IdKeepingLoad::finish() {
    if (keeps_ids_) target_.reset_identity(table_);
}

}  // namespace morvantis::db
