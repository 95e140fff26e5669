/*
 * Creates, registers again, lists and deletes account sets, keeping each ztgl row in the main
 * database in step with a database on the server. Creation checks the entries first, then either
 * hands an existing database to the registration path or restores the template, fills it and
 * writes the row last. No transaction spans both databases, so creation undoes its work by
 * dropping the new database, while deletion holds the row's transaction open until the drop has
 * succeeded. Exceptions derived from std::exception in these steps become a report or, for the
 * list, an empty result.
 */
#include "servermanager/account_sets.h"

#include "common/program_folder.h"
#include "common/text.h"
#include "platform/db/backup_file.h"
#include "platform/db/connection.h"
#include "platform/db/work_database_names.h"

namespace morvantis::servermanager {
namespace {
// The root of the file system (or of a drive) cannot hold the data.
bool is_root_folder(const std::string& folder) {
    if (folder.empty()) return false;
    // Only the last character decides: "D:\" and "/" match, "D:\data" does not.
    char last = folder.back();
    return last == '/' || last == '\\';
}

// A database made from the template: it has the tables every account set
// has. Anything else of that name is not ours to register.
bool is_account_set_database(db::Server& server, const std::string& database) {
    // Connection errors pass through to register_existing_database, which reports them as a
    // failure, not as a foreign database.
    auto connection = server.connect(database);
    return connection->has_table("gridoption") && connection->has_table("km_code1") &&
           connection->has_table("ztgl");
}

void write_account_set_row(db::Connection& main, const std::string& name, const std::string& folder,
                           const std::string& database, const std::string& default_flag) {
    // The flag is stored as "1" or "0" only; whatever else was entered becomes "0".
    main.execute("insert into ztgl (mc, apppath, datamc, flag) values (?, ?, ?, ?)",
                 {name, folder, database, default_flag == "1" ? "1" : "0"});
}

// The database is on the server already: an account set's database comes
// back into the list as it is, after the question; anything else is refused.
SetupReport register_existing_database(db::Connection& main, db::Server& server, const std::string& name,
                                       const std::string& folder, const std::string& database,
                                       const std::string& default_flag, const SetupQuestion& register_again) {
    try {
        if (!is_account_set_database(server, database)) {
            return {SetupOutcome::Refused, "数据库:" + database + "在服务器中已存在,它不是帐套的数据库."};
        }
    } catch (const std::exception& e) {
        return {SetupOutcome::Failed, std::string("数据库操作错误: ") + e.what()};
    }
    // A missing callback counts as a no. The refusal carries no text, since the user has just
    // answered the question.
    if (!register_again || !register_again("数据库:" + database + "在服务器中已存在.是否将它登记为帐套:" + name +
                                           "?其中的数据保持不变."))
        return {SetupOutcome::Refused, ""};
    try {
        // If this insert fails the database stays: it existed before the call and holds data,
        // unlike the one make_account_set has just restored.
        write_account_set_row(main, name, folder, database, default_flag);
    } catch (const std::exception& e) {
        return {SetupOutcome::Failed, std::string("帐套登记失败: ") + e.what()};
    }
    return {SetupOutcome::Succeeded, "帐套登记完成!"};
}

}  // namespace

std::vector<std::string> registered_account_sets(db::Server& server, const std::string& database) {
    std::vector<std::string> sets;
    try {
        auto main = server.connect(database);
        if (!main->has_table("ztgl")) return sets;
        for (auto& row : main->query("select mc, datamc from ztgl order by ID").rows)
            sets.push_back(trim(row.at(0).text()) + "(" + trim(row.at(1).text()) + ")");
    } catch (const std::exception&) {
        // A failure part way through the rows must not leave a partial list, so the entries
        // gathered so far are dropped.
        sets.clear();
    }
    return sets;
}

SetupReport make_account_set(const MainDatabase& main_database, db::Server& server, const NewAccountSet& entries,
                             const SetupQuestion& register_again, const OperationProgress& progress,
                             const AccountSetContents& contents) {
    progress.say("系统正在判断数据的正确性......");
    const std::string name = trim(entries.name);
    const std::string folder = trim(entries.folder);
    const std::string database = trim(entries.database_name);
    // Entries of blanks alone count as empty here, as the trimmed text is tested. The default flag
    // is required too.
    for (auto* text : {&entries.name, &entries.folder, &entries.default_flag, &entries.database_name}) {
        if (trim(*text).empty()) {
            return {SetupOutcome::Refused, "数据空值无效."};
        }
    }
    if (!main_database.connection) {
        return {SetupOutcome::Failed, "主数据库没有连接."};
    }
    auto& main = *main_database.connection;
    try {
        // A match on either column refuses, so a database that already has a ztgl row never
        // reaches the question about registering it again.
        auto existing = main.query("select ID from ztgl where mc=? or datamc=?", {name, database});
        if (!existing.rows.empty()) {
            return {SetupOutcome::Refused, "帐套名称已存在."};
        }
    } catch (const std::exception& e) {
        return {SetupOutcome::Failed, std::string("数据库操作错误: ") + e.what()};
    }
    if (is_root_folder(folder)) {
        return {SetupOutcome::Refused, "为了数据的安全管理,数据库不能存放在盘符的根目录下."};
    }
    // The main database is compared without regard to letter case, so "MAIN" cannot slip past a
    // main database named "main".
    if (!db::is_valid_database_name(database) || iequals(database, trim(main_database.name))) {
        return {SetupOutcome::Refused, "数据库英文名称无效:只能由字母、数字和下划线组成,且不能是主数据库或系统数据库."};
    }
    if (db::is_work_database_name_form(database)) return {SetupOutcome::Refused, db::kWorkDatabaseNameMessage};
    try {
        // This comes after the name checks, so the server is asked only about a valid name, and
        // before the restore, so an existing database is not restored over.
        if (server.exists(database))
            return register_existing_database(main, server, name, folder, database, entries.default_flag,
                                              register_again);
    } catch (const std::exception& e) {
        return {SetupOutcome::Failed, std::string("数据库操作错误: ") + e.what()};
    }

    // The database first, then its row: a failure leaves neither half.
    progress.say("系统正在新建数据库......");
    try {
        progress.say("系统正恢复数据的结构......");
        db::restore_database(server, database, template_backup_path(), false, [&](int done, int total) { progress.advance(done, total); });
    } catch (const std::exception& e) {
        return {SetupOutcome::Failed, std::string("新建数据库失败: ") + e.what()};
    }
    progress.say("系统正在将数据添加到数据库中......");
    try {
        // The connection is a temporary: this function lets go of it when the statement ends, also
        // when contents throws, and so before the drop below runs.
        if (contents) contents(*server.connect(database));
    } catch (const std::exception& e) {
        // An error from the drop is swallowed so that the report still carries the first error,
        // the one that explains why the creation stopped.
        try {
            server.drop(database);
        } catch (...) {
        }
        return {SetupOutcome::Failed, std::string("新建帐套失败,新建的数据库已删除: ") + e.what()};
    }
    try {
        // Written last, so the list never names a database that is still being filled.
        write_account_set_row(main, name, folder, database, entries.default_flag);
    } catch (const std::exception& e) {
        try {
            server.drop(database);
        } catch (...) {
        }
        return {SetupOutcome::Failed, std::string("帐套登记失败,新建的数据库已删除: ") + e.what()};
    }
    return {SetupOutcome::Succeeded, "新建帐套完成!"};
}

SetupReport remove_account_set(const MainDatabase& main_database, db::Server& server, std::int64_t id,
                               const std::string& database_name) {
    const std::string database = trim(database_name);
    // Tested before anything is touched, because the drop below would otherwise take the main
    // database with its ztgl.
    if (iequals(database, trim(main_database.name))) {
        return {SetupOutcome::Refused, "主数据库不能作为帐套删除."};
    }
    if (!main_database.connection) {
        return {SetupOutcome::Failed, "主数据库没有连接."};
    }
    // The row goes in a transaction that commits only after the database is
    // dropped: a drop that fails (the database in use) keeps the row.
    try {
        db::Transaction transaction(*main_database.connection);
        main_database.connection->execute("delete from ztgl where ID=?", {id});
        // A name that is not valid, or a database already gone, skips the drop and still lets the
        // row be deleted. A throwing drop leaves the block before the commit.
        if (db::is_valid_database_name(database) && server.exists(database)) server.drop(database);
        transaction.commit();
    } catch (const std::exception& e) {
        return {SetupOutcome::Failed, std::string("删除帐套失败: ") + e.what()};
    }
    return {SetupOutcome::Succeeded, ""};
}

}  // namespace morvantis::servermanager
