#include "platform/db/id_keeping_load.h"

#include <utility>

namespace morvantis::db {

IdKeepingLoad::IdKeepingLoad(Connection& target, std::string table, std::vector<std::string> columns,
                             bool keeps_ids)
    : target_(target), table_(std::move(table)), columns_(std::move(columns)), keeps_ids_(keeps_ids) {}

void IdKeepingLoad::insert(std::vector<Row> rows) {
    if (!rows.empty()) target_.insert_rows(table_, columns_, std::move(rows));
}

void IdKeepingLoad::finish() {
    if (keeps_ids_) target_.reset_identity(table_);
}

}  // namespace morvantis::db
