#include "servermanager/setup_actions.h"

#include "common/program_folder.h"
#include "common/text.h"
#include "platform/db/backup_file.h"
#include "platform/db/connection_string.h"
#include "platform/ui/messages.h"
#include "servermanager/account_sets.h"
#include "session/ini_file.h"

namespace morvantis::servermanager {
namespace {

// Message boxes of this window carry no standard icon.
void plain(const std::string& text) { ui::messages().plain(text); }

bool server_type_ok(const session::LoginContext& context) { return trim(context.server_type) == "SQLSERVER"; }

// Trims and stores the typed name and writes it into the configuration file.
// The name as the window shows it (a URI without its password) stands for
// the configured name, password and all.
bool take_server_name(session::LoginContext& context, const std::string& typed, const OperationProgress& progress) {
    std::string name = trim(typed);
    if (name == db::server_for_display(trim(context.server_name))) name = trim(context.server_name);
    if (name.empty()) {
        ui::messages().info("请确认输入一个有效的服务器名称.");
        return false;
    }
    progress.say("系统正在修改设置.....");
    context.server_name = name;
    try {
        session::write_ini_value(session::ini_path(), session::kIniSection, "ServerName", name);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("配置文件写入错误: ") + e.what());
        return false;
    }
    return true;
}

// The question before the main database goes: the account sets it lists
// drop out of the list with it, while their databases stay on the server.
std::string recreate_question(db::Server& server, const std::string& name, const std::string& location) {
    std::string question = "数据库:" + name + "在:" + location + "存在.";
    auto sets = registered_account_sets(server, name);
    if (!sets.empty()) {
        std::string listed;
        for (auto& set : sets) listed += (listed.empty() ? "" : "、") + set;
        question += "其中登记的帐套:" + listed +
                    ",将从帐套列表中去掉;它们的数据库留在服务器上,以后可在新建(A)中用原来的数据库英文名称重新登记.";
    }
    return question + "请确定是否删除?";
}

}  // namespace

SetupOutcome confirm_server(session::LoginContext& context, const std::string& typed_server_name,
                            const OperationProgress& progress) {
    if (!take_server_name(context, typed_server_name, progress)) return SetupOutcome::Refused;
    progress.say("系统正在测试数据库.....");
    if (!server_type_ok(context)) {
        plain("该版本为SQL SERVER 版本,请确认该版本的服务器类型为SQLSERVER.");
        return SetupOutcome::Refused;
    }
    context.main_connection_string = context.connection_string_for(context.database_name);
    try {
        context.main_connection = db::open_connection(context.main_connection_string);
    } catch (const std::exception&) {
        context.main_connection.reset();
        ui::messages().info("数据库:" + context.database_name + "在:" + db::server_for_display(context.server_name) + "服务器中连接错误.");
        return SetupOutcome::Failed;
    }
    progress.say("系统软件主数据库成功.....");
    return SetupOutcome::Succeeded;
}

SetupOutcome recreate_main_database(session::LoginContext& context, const std::string& typed_server_name,
                                    RestoreMode mode, const OperationProgress& progress) {
    (void)mode;  // the template is one backup of our own: every mode restores it the same way
    if (!take_server_name(context, typed_server_name, progress)) return SetupOutcome::Refused;
    progress.say("系统正在连接数据库.....");
    if (!server_type_ok(context)) {
        plain(session::kWrongServerTypeMessage);
        return SetupOutcome::Refused;
    }
    const std::string name = trim(context.database_name);
    if (!db::is_valid_database_name(name)) {
        ui::messages().info("主数据库名称无效:" + name + ",只能由字母、数字和下划线组成.");
        return SetupOutcome::Refused;
    }
    std::unique_ptr<db::Server> server;
    try {
        context.main_connection_string = context.connection_string_for("master");
        server = db::open_server(context.server_name);
        progress.say("系统已发现主数据库,系统将查找软件主数据库.....");
        for (auto& database : server->databases()) {
            if (!iequals(database.name, name)) continue;
            if (!ui::messages().ask_yes_no(recreate_question(*server, name, database.location), ui::kSoftwareTitle,
                                           ui::Icon::Information, ui::Answer::No))
                return SetupOutcome::Refused;
            // Our own connection to it must not keep it in use.
            if (context.main_connection && iequals(context.main_connection->database(), name))
                context.main_connection.reset();
            server->drop(name);
            break;
        }
    } catch (const std::exception& e) {
        ui::messages().info(std::string("数据库操作错误: ") + e.what());
        return SetupOutcome::Failed;
    }
    progress.say("系统正在建立解压包.......");
    try {
        progress.say("系统正在恢复解压包.......");
        db::restore_database(*server, name, template_backup_path(), false,
                             [&](int done, int total) { progress.advance(done, total); });
    } catch (const std::exception&) {
        plain("数据恢复错误,请选择其他模式.");
        return SetupOutcome::Failed;
    }
    plain("新建成功!");
    return SetupOutcome::Succeeded;
}

}  // namespace morvantis::servermanager
