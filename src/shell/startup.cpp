/*
 * Fills the login context from the ini file, then runs the start as a chain in which each step
 * needs the one before it. A step the operator cancels ends the chain with its own result, while
 * an exception from the connection onward goes to one handler that reports it and opens the setup
 * window. The same context passes through the login, main and setup windows.
 */
#include "shell/startup.h"

#include "common/text.h"
#include "platform/db/connection_refused.h"
#include "platform/db/connection_string.h"
#include "platform/ui/messages.h"
#include "session/ini_file.h"

namespace morvantis::shell {
namespace {

// The connection message and the setup window, where a corrected server
// name is written for the next start.
StartupResult show_connection_failure(session::LoginContext& context, StartupWindows& windows,
                                      const std::exception& cause) {
    ui::messages().info(connection_failure_message(context.server_name, context.database_name, cause));
    try {
        windows.show_setup(context);
    } catch (const std::exception& e) {
        // Caught here because this already runs inside run_startup's handler, which would not
        // catch a second exception.
        ui::messages().info(std::string("程序启动失败: ") + e.what());
        return StartupResult::Failed;
    }
    return StartupResult::SetupShown;
}

}  // namespace

std::string connection_failure_message(const std::string& server_name, const std::string& database,
                                       const std::exception& cause) {
    std::string message =
        "后台数据连接错误,请确认后台服务器:" + db::server_for_display(server_name) + ";服务器数据库名称为:" + database;
    // The pointer cast gives null for other exception types, which then add no line of their own.
    if (auto* refused = dynamic_cast<const db::ConnectionRefused*>(&cause); refused && !refused->reason().empty())
        message += "\n" + refused->reason();
    return message;
}

StartupResult run_startup(session::LoginContext& context, StartupWindows& windows) {
    const std::string path = session::ini_path();
    context.server_type = session::read_ini_value(path, session::kIniSection, "ServerType");
    context.database_name = session::read_ini_value(path, session::kIniSection, "DataBaseName");
    context.server_name = session::read_ini_value(path, session::kIniSection, "ServerName");

    // Exact after trimming: "SQLSERVER" with spaces around it passes, "sqlserver" ends the start
    // before a connection is tried.
    if (trim(context.server_type) != "SQLSERVER") {
        ui::messages().plain(session::kWrongServerTypeMessage);
        return StartupResult::WrongServerType;
    }
    context.sql_true = "1";
    context.sql_false = "0";
    // Built after the reads above, since it takes the database name they filled in.
    context.main_connection_string = context.connection_string_for(context.database_name);

    // From the main connection on, whatever fails (the connection itself,
    // the notice, the login or the main window) leads to the connection
    // message and the setup window.
    try {
        context.main_connection = db::open_connection(context.main_connection_string);
        if (!windows.show_notice()) return StartupResult::NoticeCancelled;
        if (!windows.show_login(context)) return StartupResult::LoginCancelled;
        windows.show_main(context);
        return StartupResult::MainShown;
    } catch (const std::exception& e) {
        return show_connection_failure(context, windows, e);
    }
}

}  // namespace morvantis::shell
