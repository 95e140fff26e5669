#include "finance/registers/salary_net_pay.h"

#include "platform/db/connection.h"

namespace morvantis::finance {

std::int64_t compute_net_pay(db::Connection& connection) {
    return connection.execute(
        "update yggz set SFGZ = coalesce(JSX1, 0) + coalesce(JSX2, 0) + coalesce(JSX3, 0) - coalesce(JSX4, 0)");
}

}  // namespace morvantis::finance
