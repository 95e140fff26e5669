#include "servermanager/account_sets.h"

#include "common/text.h"
#include "platform/db/backup_file.h"
#include "platform/ui/messages.h"

namespace morvantis::servermanager {
namespace {
// The root of the file system (or of a drive) cannot hold the data.
bool is_root_folder(const std::string& folder) {
    if (folder.empty()) return false;
    char last = folder.back();
    return last == '/' || last == '\\';
}

}  // namespace

SetupOutcome create_account_set(session::LoginContext& context, db::Server& server, const NewAccountSet& entries,
                                const OperationProgress& progress) {
    auto& messages = ui::messages();
    progress.say("系统正在判断数据的正确性......");
    const std::string name = trim(entries.name);
    const std::string folder = trim(entries.folder);
    const std::string database = trim(entries.database_name);
    for (auto* text : {&entries.name, &entries.folder, &entries.default_flag, &entries.database_name}) {
        if (trim(*text).empty()) {
            messages.info("数据空值无效.");
            return SetupOutcome::Refused;
        }
    }
    if (!context.main_connection) {
        messages.info("主数据库没有连接.");
        return SetupOutcome::Failed;
    }
    auto& main = *context.main_connection;
    try {
        auto existing = main.query("select ID from ztgl where mc=? or datamc=?", {name, database});
        if (!existing.rows.empty()) {
            messages.info("帐套名称已存在.");
            return SetupOutcome::Refused;
        }
    } catch (const std::exception& e) {
        messages.info(std::string("数据库操作错误: ") + e.what());
        return SetupOutcome::Failed;
    }
    if (is_root_folder(folder)) {
        messages.info("为了数据的安全管理,数据库不能存放在盘符的根目录下.");
        return SetupOutcome::Refused;
    }
    if (!db::is_valid_database_name(database) || iequals(database, trim(context.database_name))) {
        messages.info("数据库英文名称无效:只能由字母、数字和下划线组成,且不能是主数据库或系统数据库.");
        return SetupOutcome::Refused;
    }
    try {
        if (server.exists(database)) {
            messages.info("数据库:" + database + "在服务器中已存在.");
            return SetupOutcome::Refused;
        }
    } catch (const std::exception& e) {
        messages.info(std::string("数据库操作错误: ") + e.what());
        return SetupOutcome::Failed;
    }

    // The database first, then its row: a failure leaves neither half.
    progress.say("系统正在新建数据库......");
    try {
        progress.say("系统正恢复数据的结构......");
        db::restore_database(server, database, template_backup_path(), false, [&](int done, int total) { progress.advance(done, total); });
    } catch (const std::exception& e) {
        messages.info(std::string("新建数据库失败: ") + e.what());
        return SetupOutcome::Failed;
    }
    progress.say("系统正在将数据添加到数据库中......");
    try {
        main.execute("insert into ztgl (mc, apppath, datamc, flag) values (?, ?, ?, ?)",
                     {name, folder, database, entries.default_flag == "1" ? "1" : "0"});
    } catch (const std::exception& e) {
        try {
            server.drop(database);
        } catch (...) {
        }
        messages.info(std::string("帐套登记失败,新建的数据库已删除: ") + e.what());
        return SetupOutcome::Failed;
    }
    messages.info("新建帐套完成!");
    return SetupOutcome::Succeeded;
}

SetupOutcome delete_account_set(session::LoginContext& context, db::Server& server, std::int64_t id,
                                const std::string& name, const std::string& database_name) {
    auto& messages = ui::messages();
    if (!messages.ask_yes_no("确实要删除帐套:" + name + "吗?")) return SetupOutcome::Refused;
    const std::string database = trim(database_name);
    if (iequals(database, trim(context.database_name))) {
        messages.info("主数据库不能作为帐套删除.");
        return SetupOutcome::Refused;
    }
    if (!context.main_connection) {
        messages.info("主数据库没有连接.");
        return SetupOutcome::Failed;
    }
    // The row goes in a transaction that commits only after the database is
    // dropped: a drop that fails (the database in use) keeps the row.
    try {
        db::Transaction transaction(*context.main_connection);
        context.main_connection->execute("delete from ztgl where ID=?", {id});
        if (db::is_valid_database_name(database) && server.exists(database)) server.drop(database);
        transaction.commit();
    } catch (const std::exception& e) {
        messages.info(std::string("删除帐套失败: ") + e.what());
        return SetupOutcome::Failed;
    }
    return SetupOutcome::Succeeded;
}

}  // namespace morvantis::servermanager
