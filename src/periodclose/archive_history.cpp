#include "periodclose/archive_history.h"

#include <filesystem>
#include <set>
#include <stdexcept>

#include "admin/temporary_database.h"
#include "common/text.h"
#include "metadata/table_rebuild.h"
#include "periodclose/period_rollover.h"
#include "platform/db/backup_file.h"
#include "session/login_context.h"

namespace morvantis::periodclose {
namespace {

// The tables that always come from the account set: the rights, the usage
// log and the history.
const std::set<std::string>& live_access_tables() {
    static const std::set<std::string> tables{"qxszmx", "record", "history"};
    return tables;
}

std::set<std::string> lower_names(const std::vector<std::string>& names) {
    std::set<std::string> lowered;
    for (const std::string& name : names) lowered.insert(ascii_lower(trim(name)));
    return lowered;
}

// The tables of the groups a close empties, by lower-case name.
std::set<std::string> emptied_tables(db::Connection& account) {
    std::set<std::string> tables;
    for (const std::string& group : cleared_table_groups(account))
        for (const std::string& table : admin::group_tables(account, group)) tables.insert(ascii_lower(table));
    return tables;
}

void complete_archive(db::Connection& account, db::Connection& archive) {
    const std::set<std::string> emptied = emptied_tables(account);
    std::set<std::string> present = lower_names(archive.tables());
    for (const std::string& table : account.tables()) {
        const std::string key = ascii_lower(table);
        const bool access = live_access_tables().count(key) > 0;
        if (present.count(key) && !access) continue;
        auto def = account.table_def(table);
        if (!def) continue;
        db::Transaction transaction(archive);
        if (auto old = present.count(key) ? archive.table_def(table) : std::nullopt) archive.drop_table(old->name);
        archive.create_table(*def);
        if (access || !emptied.count(key)) metadata::copy_table_rows(account, archive, def->name, def->name, {}, "02");
        transaction.commit();
    }
}

bool is_regular_file(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::vector<std::string> archive_database_names(const std::string& account_database) {
    const std::string base = trim(account_database) + "_archive";
    return {base, base + "2"};
}

std::string archive_database_name(const std::string& account_database) {
    return archive_database_names(account_database).front();
}

std::unique_ptr<db::Connection> restore_archive(db::Server& server, db::Connection& account,
                                                const std::string& name, const std::string& file) {
    const std::string path = trim(file);
    if (!is_regular_file(path)) throw std::runtime_error(kArchiveNoFileMessage);
    db::restore_database(server, name, path, true);
    try {
        auto archive = server.connect(name);
        complete_archive(account, *archive);
        return archive;
    } catch (...) {
        try {
            server.drop(name);
        } catch (...) {
        }
        throw;
    }
}

void open_archive(session::LoginContext& context, const std::string& file) {
    const std::string path = trim(file);
    if (!is_regular_file(path)) throw std::runtime_error(kArchiveNoFileMessage);
    if (!context.account_connection) throw std::runtime_error("没有打开的帐套，无法打开历史数据。");
    auto server = db::open_server(context.server_name);
    // The archive the login is on, if any, stays until the new one is whole.
    const std::string current = context.archive_open ? context.account_connection->database() : std::string();
    std::string name;
    for (const std::string& candidate : archive_database_names(context.database_name))
        if (name.empty() && !iequals(candidate, current)) name = candidate;
    std::unique_ptr<db::Connection> own;
    if (context.archive_open) own = server->connect(context.database_name);
    db::Connection& account = own ? *own : *context.account_connection;
    auto archive = restore_archive(*server, account, name, path);
    own.reset();

    context.account_connection = std::move(archive);
    context.account_connection_string = context.connection_string_for(name);
    context.archive_open = true;
    context.archive_file = path;
    if (!current.empty()) {
        try {
            server->drop(current);
        } catch (const std::exception&) {
            // Another client is on it: the next switch replaces it.
        }
    }
}

std::string archive_switch_failed_message(const session::LoginContext& context, const std::string& reason) {
    const std::string open = context.archive_open ? "历史数据【" + context.archive_file + "】" : "当前帐套的数据";
    return "历史数据打开失败：" + reason + "\n仍然打开的是" + open + "。";
}

}  // namespace morvantis::periodclose
