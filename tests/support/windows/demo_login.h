#pragma once
// The login the window tests and the window benchmarks run under: the
// administrator of the demonstration company on the server type the
// windows' SQL is written for, on a fixed working date.
#include "common/date_text.h"
#include "session/login_context.h"

namespace morvantis::testing {

inline void log_in_as_demo_administrator(session::LoginContext& context) {
    context.server_type = "SQLSERVER";
    context.sql_true = "1";
    context.sql_false = "0";
    context.company_name = "  演示公司 ";
    context.current_user = "系统管理员";
    context.work_date = CivilDate{2024, 3, 5};
}

}  // namespace morvantis::testing
