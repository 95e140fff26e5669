#include "admin/usage_log.h"

#include "forms/grid_select.h"
#include "platform/db/connection.h"

namespace morvantis::admin {

std::string usage_log_select(db::Connection& account) {
    return forms::build_grid_select(account, kUsageLogTable, forms::SelectMode::Shown);
}

long long clear_usage_log(db::Connection& account) { return account.execute("delete from record"); }

}  // namespace morvantis::admin
