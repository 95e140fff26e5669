/*
 * Moves the login onto a newly restored archive database and words the message for a failed move.
 * open_archive() changes the context only after the restore has returned a connection, so a
 * restore that throws leaves the login where it was.
 */
#include "periodclose/windows/archive_login.h"

#include <memory>
#include <stdexcept>

#include "common/text.h"
#include "periodclose/archive_history.h"
#include "platform/db/server.h"
#include "session/login_context.h"

namespace morvantis::periodclose {

void open_archive(session::LoginContext& context, const std::string& file) {
    const std::string path = trim(file);
    if (!archive_file_present(path)) throw std::runtime_error(kArchiveNoFileMessage);
    if (!context.account_connection) throw std::runtime_error("没有打开的帐套，无法打开历史数据。");
    auto server = db::open_server(context.server_name);
    // The archive the login is on, if any, stays until the new one is whole.
    const std::string left = context.archive_open ? context.account_connection->database() : std::string();
    std::unique_ptr<db::Connection> own;
    // On an archive, the login's connection points at that archive's database, so the account set
    // needs a temporary connection of its own.
    if (context.archive_open) own = server->connect(context.database_name);
    // Not to be used past the restore: resetting `own` or replacing the login's connection can end
    // the connection it refers to.
    db::Connection& account = own ? *own : *context.account_connection;
    std::unique_ptr<db::Connection> archive = restore_new_archive(*server, account, context.database_name, path);
    own.reset();

    const std::string name = archive->database();
    context.account_connection = std::move(archive);
    context.account_connection_string = context.connection_string_for(name);
    context.archive_open = true;
    context.archive_file = path;
    // The old archive is dropped after the swap, because until then the login itself is connected
    // to it.
    if (!left.empty()) {
        try {
            server->drop(left);
        } catch (const std::exception&) {
            // Still in use: a later opening drops it once nobody is.
        }
    }
    drop_unused_archives(*server, context.database_name);
}

std::string archive_switch_failed_message(const session::LoginContext& context, const std::string& reason) {
    const std::string open = context.archive_open ? "历史数据【" + context.archive_file + "】" : "当前帐套的数据";
    return "历史数据打开失败：" + reason + "\n仍然打开的是" + open + "。";
}

}  // namespace morvantis::periodclose
