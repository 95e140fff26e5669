/*
 * Replaces the main database with a fresh copy of the template backup and reports the result
 * instead of showing it. The server is searched for a database of that name; one found is dropped
 * once the caller's question, which names its registered account sets, is answered yes. The
 * restore then runs under the same name, with its progress passed on to the caller.
 */
#include "servermanager/setup_actions.h"

#include "common/program_folder.h"
#include "common/text.h"
#include "platform/db/backup_file.h"
#include "platform/db/connection.h"
#include "platform/db/server.h"
#include "servermanager/account_sets.h"

namespace morvantis::servermanager {
namespace {

// The question before the main database goes: the account sets it lists
// drop out of the list with it, while their databases stay on the server.
std::string recreate_question(db::Server& server, const std::string& name, const std::string& location) {
    std::string question = "数据库:" + name + "在:" + location + "存在.";
    auto sets = registered_account_sets(server, name);
    if (!sets.empty()) {
        std::string listed;
        // The separator goes before every name but the first: sets A and B are listed as A、B.
        for (auto& set : sets) listed += (listed.empty() ? "" : "、") + set;
        question += "其中登记的帐套:" + listed +
                    ",将从帐套列表中去掉;它们的数据库留在服务器上,以后可在新建(A)中用原来的数据库英文名称重新登记.";
    }
    return question + "请确定是否删除?";
}

}  // namespace

std::optional<std::string> main_database_name_refusal(const std::string& name) {
    if (!db::is_valid_database_name(name)) return "主数据库名称无效:" + name + ",只能由字母、数字和下划线组成.";
    return std::nullopt;
}

SetupReport make_main_database(const std::string& server_name, const std::string& name,
                               std::unique_ptr<db::Connection>& main_connection, const SetupQuestion& drop_existing,
                               const OperationProgress& progress) {
    std::unique_ptr<db::Server> server;
    try {
        server = db::open_server(server_name);
        progress.say("系统已发现主数据库,系统将查找软件主数据库.....");
        for (auto& database : server->databases()) {
            // The comparison ignores case, so an existing MORVANTIS is found when the configured
            // name is morvantis.
            if (!iequals(database.name, name)) continue;
            // Without a question to ask the answer counts as no, so a caller that passes none
            // never drops a database.
            if (!drop_existing || !drop_existing(recreate_question(*server, name, database.location)))
                return {SetupOutcome::Refused, ""};
            // Our own connection to it must not keep it in use.
            if (main_connection && iequals(main_connection->database(), name)) main_connection.reset();
            // A connection closed above is not reopened here; the caller has to connect again
            // after the restore.
            server->drop(name);
            break;
        }
    } catch (const std::exception& e) {
        return {SetupOutcome::Failed, std::string("数据库操作错误: ") + e.what()};
    }
    progress.say("系统正在建立解压包.......");
    try {
        progress.say("系统正在恢复解压包.......");
        db::restore_database(*server, name, template_backup_path(), false,
                             [&](int done, int total) { progress.advance(done, total); });
    } catch (const std::exception&) {
        return {SetupOutcome::Failed, "数据恢复错误,请选择其他模式.", true};
    }
    return {SetupOutcome::Succeeded, "新建成功!", true};
}

}  // namespace morvantis::servermanager
