/*
 * Builds the select that shows the usage log from its grid metadata, and empties the log with one
 * unconditional delete.
 */
#include "admin/usage_log.h"

#include "metadata/grid_select.h"
#include "platform/db/connection.h"

namespace morvantis::admin {

std::string usage_log_select(db::Connection& account) {
    return metadata::build_grid_select(account, kUsageLogTable, metadata::SelectMode::Shown);
}

long long clear_usage_log(db::Connection& account) { return account.execute("delete from record"); }

}  // namespace morvantis::admin
