/*
 * Builds the demonstration account set and prepares a first start. The first run goes in steps
 * that each need the one before: configuration file, main database, connection to it, then the
 * demonstration set if no account set is listed. A step whose result already exists is skipped, so
 * a repeated call goes on from what is there.
 */
#include "servermanager/windows/demo_account_set_actions.h"

#include <filesystem>
#include <fstream>

#include "platform/db/connection.h"
#include "servermanager/demo_data.h"
#include "servermanager/windows/account_set_actions.h"
#include "session/ini_file.h"
#include "session/login_context.h"

namespace morvantis::servermanager {

SetupOutcome make_demo_account_set(session::LoginContext& context, db::Server& server,
                                   const std::string& database_name, const OperationProgress& progress) {
    return create_account_set(context, server, demo_account_set_entries(database_name), progress, load_demo_data);
}

bool prepare_first_run(const OperationProgress& progress) {
    const std::string ini = session::ini_path();
    if (!std::filesystem::exists(ini)) {
        // Binary mode keeps the written \r\n as it is; text mode on Windows would turn it into
        // \r\r\n. The stream closes at the end of this block, before the file is read below.
        std::ofstream out(ini, std::ios::binary);
        out << "[DataBase]\r\nServerType=SQLSERVER\r\nDataBaseName=morvantis\r\nServerName=(local)\r\n";
    }
    session::LoginContext context;
    context.server_type = session::read_ini_value(ini, session::kIniSection, "ServerType");
    context.database_name = session::read_ini_value(ini, session::kIniSection, "DataBaseName");
    context.server_name = session::read_ini_value(ini, session::kIniSection, "ServerName");
    auto server = db::open_server(context.server_name);
    if (!server->exists(context.database_name)) {
        progress.say("首次运行: 建立主数据库和演示帐套");
        if (recreate_main_database(context, context.server_name, RestoreMode::Three, progress) !=
            SetupOutcome::Succeeded)
            return false;
    }
    // Connected only now, because the database may have just been made.
    context.main_connection = server->connect(context.database_name);
    // One listed account set of any kind is enough to leave out the demonstration set.
    if (!context.main_connection->query("select ID from ztgl").rows.empty()) return true;
    return make_demo_account_set(context, *server, kDemoDatabaseName, progress) == SetupOutcome::Succeeded;
}

}  // namespace morvantis::servermanager
