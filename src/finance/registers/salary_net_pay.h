#pragma once
// The net pay of the salary register: every row of `yggz` gets
// SFGZ = JSX1 + JSX2 + JSX3 - JSX4, an empty pay item counting as 0, stored
// as the database sums it. It recomputes the whole table, whatever a list
// shows; one statement, so one transaction with no lock of its own. No
// refusal: an empty table is recomputed as well. Throws db::DbError.
#include <cstdint>

namespace morvantis::db {
class Connection;
}

namespace morvantis::finance {

inline constexpr const char* kNetPayDoneMessage = "工资统计完毕！";

// Returns the number of rows recomputed.
std::int64_t compute_net_pay(db::Connection& connection);

}  // namespace morvantis::finance
