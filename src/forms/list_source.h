#pragma once
// The select lists and data controls of the list windows, on the login's
// account-set connection.
#include <string>
#include <string_view>

#include "platform/db/value.h"

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::ui {
class DataControl;
}

namespace morvantis::forms {

// The SQL literals for true and false from the server type, compared
// exactly: "SQLSERVER" gives "1" and "0", "ACCESS" "true" and "false"; any
// other type leaves them as they are.
void refresh_sql_literals(session::LoginContext& context);

// build_grid_select on the account-set connection ("1": shown rows, "2":
// all rows); the literals are derived again first, as on every call.
std::string build_grid_select(session::LoginContext& context, std::string_view table, std::string_view mode);

// Gives the data control the account-set connection and the record source,
// installs the line-procedure sources and re-reads it.
void open_data_control(ui::DataControl& data_control, session::LoginContext& context, std::string record_source,
                       db::Params params = {});
// The same without the reading: a refresh or refresh_ahead reads it.
void point_data_control(ui::DataControl& data_control, session::LoginContext& context, std::string record_source,
                        db::Params params = {});

}  // namespace morvantis::forms
