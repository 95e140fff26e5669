#pragma once
// The net pay of the salary register: every row of `yggz` gets
// SFGZ = JSX1 + JSX2 + JSX3 - JSX4, an empty pay item counting as 0, stored
// as the database sums it. It recomputes the whole table, whatever a list
// shows, in one transaction under the voucher lock. Refused (db::WriteRefused,
// nothing changed) when it would change the pay of a row that a posted or
// closed G001 covers; a row whose pay it changes while an unposted G001
// holds it leaves that G001 out of date, to be made again
// (ledger::take_summed_row_write, as the list's writes). An empty table is
// recomputed as well. Throws db::DbError.
#include <cstdint>

namespace morvantis::db {
class Connection;
}

namespace morvantis::finance {

inline constexpr const char* kNetPayDoneMessage = "工资统计完毕！";

// Returns the number of rows recomputed.
std::int64_t compute_net_pay(db::Connection& connection);

}  // namespace morvantis::finance
