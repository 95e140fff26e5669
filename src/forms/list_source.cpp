/*
 * Builds the selects of the list windows and connects their data controls to the login's account
 * set. The SQL literals in the shared login context are refreshed before each select is built.
 * Opening a control is pointing it at its source and then refreshing it, so a caller that wants to
 * delay the reading can stop after the first step.
 */
#include "forms/list_source.h"

#include "forms/records/forms_error.h"
#include "metadata/grid_select.h"
#include "forms/line_procedure_source.h"
#include "metadata/line_procedure.h"
#include "platform/ui/data_control.h"
#include "session/login_context.h"

namespace morvantis::forms {

void refresh_sql_literals(session::LoginContext& context) {
    if (context.server_type == "ACCESS") {
        context.sql_true = "true";
        context.sql_false = "false";
    } else if (context.server_type == "SQLSERVER") {
        context.sql_true = "1";
        context.sql_false = "0";
    }
}

std::string build_grid_select(session::LoginContext& context, std::string_view table, std::string_view mode) {
    refresh_sql_literals(context);
    // A select cannot be built without the open connection, whereas point_data_control can fall
    // back on the connection string.
    if (!context.account_connection) throw FormsError("没有连接帐套数据库");
    return metadata::build_grid_select(*context.account_connection, table, metadata::select_mode_of(mode));
}

void point_data_control(ui::DataControl& data_control, session::LoginContext& context, std::string record_source,
                        db::Params params) {
    // The resolver belongs to the control class, not to one control, and must be in place before a
    // refresh meets a procedure call.
    install_line_procedure_source();
    if (context.account_connection) data_control.set_connection(*context.account_connection);
    else data_control.set_connection_string(context.account_connection_string);
    data_control.set_record_source(std::move(record_source), std::move(params));
}

void open_data_control(ui::DataControl& data_control, session::LoginContext& context, std::string record_source,
                       db::Params params) {
    point_data_control(data_control, context, std::move(record_source), std::move(params));
    data_control.refresh();
}

}  // namespace morvantis::forms
