/*
 * Carries a login from the configured main database to a filled login context, without a window of
 * its own. LoginSession lists the account sets from table ztgl, reads the users of the chosen one
 * and, in check(), opens the set's database, verifies the password and brings the set up to date.
 * The result travels as a PendingLogin that owns the new connection. A re-login passes it first to
 * close_windows_for_login() and then to commit_login(); that order matters because the first
 * compares it with the login values the second overwrites.
 */
#include "shell/login.h"

#include "common/program_folder.h"
#include "common/text.h"
#include "metadata/template_upgrade.h"
#include "platform/db/connection.h"
#include "platform/db/connection_string.h"
#include "platform/ui/messages.h"
#include "session/account_windows.h"
#include "session/ini_file.h"
#include "session/users/account_users.h"
#include "shell/startup.h"

namespace morvantis::shell {

namespace login_detail {

void login_info(const std::string& text) { ui::messages().info(text, kLoginTitle); }

std::string text_of(const db::Value& v) { return v.is_null() ? std::string() : v.text(); }

AccountSetPreparation& account_set_preparation() {
    // A local static is constructed at first use, so a preparation can be installed even during
    // static initialisation. Until then the function is empty, which check() tests before calling
    // it.
    static AccountSetPreparation prepare;
    return prepare;
}

}  // namespace login_detail

void install_account_set_preparation(AccountSetPreparation prepare) {
    login_detail::account_set_preparation() = std::move(prepare);
}

void LoginSession::load() {
    const std::string path = session::ini_path();
    const std::string type = session::read_ini_value(path, session::kIniSection, "ServerType");
    const std::string database = session::read_ini_value(path, session::kIniSection, "DataBaseName");
    const std::string server = session::read_ini_value(path, session::kIniSection, "ServerName");
    load_from(type, database, server);
}

void LoginSession::load_from(const std::string& server_type, const std::string& database_name,
                             const std::string& server_name) {
    server_type_ = server_type;
    database_name_ = database_name;
    server_name_ = server_name;
    // Results of an earlier load are dropped before the first early return, so a failed reload
    // cannot leave old sets or users on show.
    main_.reset();
    account_sets_.clear();
    chosen_.clear();
    users_.clear();

    // The comparison is case-sensitive, so "sqlserver" is refused, and it comes before any
    // connection is opened.
    if (trim(server_type_) != "SQLSERVER") {
        ui::messages().plain(session::kWrongServerTypeMessage);
        return;
    }
    main_connection_string_ = db::make_connection_string(database_name_, server_name_);
    try {
        main_ = db::open_connection(main_connection_string_);
        auto result = main_->query("select mc, datamc, flag from ztgl order by ID");
        for (auto& row : result.rows) {
            // A set without a name could not be picked or looked up again. A null database name is
            // kept as empty text and refused later by open_account_set().
            if (row.at(0).is_null()) continue;
            account_sets_.push_back({row.at(0).text(), login_detail::text_of(row.at(1)), login_detail::text_of(row.at(2)) == "1"});
        }
    } catch (const db::DbError& e) {
        // The query may fail after the connection was opened; without main_, find_account_set()
        // finds nothing instead of using that connection.
        main_.reset();
        account_sets_.clear();
        ui::messages().info(connection_failure_message(server_name_, database_name_, e));
        return;
    }
    // The last set flagged "1" is the one the window opens with.
    for (auto it = account_sets_.rbegin(); it != account_sets_.rend(); ++it) {
        // With flags 1, 0, 1 in ID order the walk from the back stops at the third set. With no
        // flag set, no set is chosen and the user list stays empty.
        if (it->is_default) {
            choose_account_set(it->name);
            break;
        }
    }
}

std::optional<AccountSet> LoginSession::find_account_set(const std::string& name) {
    if (!main_) return std::nullopt;
    // Reads the table anew instead of searching account_sets_, so a row changed or removed since
    // the load counts as it is now. Among rows of the same name the lowest ID wins.
    auto result = main_->query("select mc, datamc, flag from ztgl where mc = ? order by ID", {trim(name)});
    if (result.rows.empty()) return std::nullopt;
    auto& row = result.rows.front();
    return AccountSet{login_detail::text_of(row.at(0)), login_detail::text_of(row.at(1)), login_detail::text_of(row.at(2)) == "1"};
}

std::unique_ptr<db::Connection> LoginSession::open_account_set(const AccountSet& set) {
    // A row without a database name would otherwise log into the main database.
    if (trim(set.database).empty()) {
        login_detail::login_info("帐套" + trim(set.name) + "没有指定数据库，不能登录。");
        return nullptr;
    }
    try {
        // The set's database is looked for on the same server as the main database; ztgl supplies
        // just the database name.
        return db::open_connection(db::make_connection_string(trim(set.database), server_name_));
    } catch (const db::DbError& e) {
        login_detail::login_info("帐套" + trim(set.name) + "的数据库" + trim(set.database) + "无法打开，请确认该帐套的数据库存在。\n" +
                   e.what());
        return nullptr;
    }
}

void LoginSession::choose_account_set(const std::string& name) {
    auto set = find_account_set(name);
    if (!set) return;
    // Set before the database is opened, so a set that cannot be opened still counts as chosen,
    // with no users. The connection made here serves the user list alone and closes on return;
    // check() opens its own.
    chosen_ = set->name;
    users_.clear();
    auto account = open_account_set(*set);
    if (!account) return;
    try {
        users_ = session::list_users(*account);
    } catch (const db::DbError& e) {
        login_detail::login_info("帐套" + trim(set->name) + "的用户无法读取：" + std::string(e.what()));
    }
}

std::optional<PendingLogin> LoginSession::check(const LoginRequest& request) {
    if (trim(request.account_set).empty()) {
        login_detail::login_info(kNoAccountSetMessage);
        return std::nullopt;
    }
    auto set = find_account_set(request.account_set);
    if (!set) {
        login_detail::login_info("帐套" + trim(request.account_set) + "不存在，请重新选择帐套！");
        return std::nullopt;
    }
    auto account = open_account_set(*set);
    if (!account) return std::nullopt;

    PendingLogin pending;
    try {
        // Comes before the template steps, so a wrong password leaves the set's tables and columns
        // as they were.
        if (!session::copy_login_rights(*account, request.user, request.password)) {
            ui::messages().plain(kWrongLoginMessage, kLoginTitle);
            return std::nullopt;
        }
        metadata::add_tables_added_to_template(*account, template_backup_path());
        metadata::add_columns_added_to_template(*account);
        metadata::mend_lookups_corrected_in_template(*account, template_backup_path());
        // Runs after the template steps and inside the try block, so a DbError from it ends the
        // login with a message. Calling an empty std::function would throw, hence the test.
        if (const AccountSetPreparation& prepare = login_detail::account_set_preparation()) prepare(*account);
        auto company = account->query("select gsmc from company order by ID");
        // Two blanks stand in when the table has no row or the first name is null; an empty but
        // non-null name is taken as it is.
        pending.company_name = "  ";
        if (!company.rows.empty() && !company.rows.front().at(0).is_null())
            pending.company_name = company.rows.front().at(0).text();
    } catch (const db::DbError& e) {
        login_detail::login_info("登录失败：" + std::string(e.what()));
        return std::nullopt;
    }

    pending.server_type = server_type_;
    pending.server_name = server_name_;
    pending.main_connection_string = main_connection_string_;
    pending.database_name = trim(set->database);
    // Built from the same trimmed name and server as in open_account_set(). This text is what
    // later decides whether two logins mean the same set.
    pending.account_connection_string = db::make_connection_string(pending.database_name, server_name_);
    // Moved after the last query on it; from here the pending login owns the connection, and
    // dropping that login closes it.
    pending.account_connection = std::move(account);
    pending.work_date = request.work_date;
    pending.current_user = request.user;
    pending.current_password = request.password;
    return pending;
}

void commit_login(session::LoginContext& context, PendingLogin pending) {
    // Must be worked out before the assignments below overwrite the context's connection string,
    // or the comparison would match every time.
    const bool same_set = context.account_connection &&
                          context.account_connection_string == pending.account_connection_string;
    context.server_type = pending.server_type;
    context.server_name = pending.server_name;
    context.database_name = pending.database_name;
    context.sql_true = "1";
    context.sql_false = "0";
    context.main_connection_string = pending.main_connection_string;
    context.account_connection_string = pending.account_connection_string;
    // For the same set the new connection is left in the pending login and goes away with it when
    // this function returns.
    if (!same_set) context.account_connection = std::move(pending.account_connection);
    context.archive_open = false;
    context.archive_file.clear();
    context.work_date = pending.work_date;
    context.current_user = pending.current_user;
    context.current_password = pending.current_password;
    context.company_name = pending.company_name;
    context.main_connection.reset();
}

bool close_windows_for_login(const session::LoginContext& running, const PendingLogin& pending,
                             ui::WindowRegistry& registry) {
    // No account connection means no login is running yet, so there is nothing to close.
    if (!running.account_connection) return true;
    const bool same_set = running.account_connection_string == pending.account_connection_string;
    // The user is compared as the rights tables compare it, so the same user
    // typed in other case or with trailing blanks keeps the windows.
    const bool same_user = database_text_equal(running.current_user, pending.current_user);
    // Both must match to keep the windows. The notice below names one reason, the archive before
    // the set and the set before the user: a change of both set and user mentions just the set.
    if (same_set && same_user) return true;
    // The windows were opened under the rights of the login before; another
    // user would otherwise work in them with rights of someone else.
    const std::string notice = running.archive_open ? "将离开历史数据，已打开的功能窗口将全部关闭。"
                               : !same_set          ? "将登录到另一个帐套，已打开的功能窗口将全部关闭。"
                                                    : "将以另一用户登录，已打开的功能窗口将全部关闭。";
    return session::close_account_windows(registry,
                                          {kLoginTitle, notice, "有窗口未能关闭，请先关闭所有功能窗口再重新登录。", ""});
}

}  // namespace morvantis::shell
