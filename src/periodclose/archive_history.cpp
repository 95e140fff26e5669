#include "periodclose/archive_history.h"

#include <filesystem>
#include <stdexcept>

#include "common/text.h"
#include "platform/db/backup_file.h"
#include "session/login_context.h"

namespace morvantis::periodclose {

std::string archive_database_name(const std::string& account_database) {
    return trim(account_database) + "_archive";
}

std::unique_ptr<db::Connection> restore_archive(db::Server& server, const std::string& account_database,
                                                const std::string& file) {
    const std::string path = trim(file);
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) throw std::runtime_error(kArchiveNoFileMessage);
    const std::string name = archive_database_name(account_database);
    db::restore_database(server, name, path, true);
    return server.connect(name);
}

void open_archive(session::LoginContext& context, const std::string& file) {
    auto server = db::open_server(context.server_name);
    if (context.archive_open) {
        // The archive database is replaced below: its connection goes first,
        // the account set's own taking its place meanwhile.
        auto own = server->connect(context.database_name);
        context.account_connection = std::move(own);
        context.account_connection_string = context.connection_string_for(context.database_name);
        context.archive_open = false;
    }
    auto archive = restore_archive(*server, context.database_name, file);
    const std::string name = archive_database_name(context.database_name);
    context.account_connection = std::move(archive);
    context.account_connection_string = context.connection_string_for(name);
    context.archive_open = true;
}

}  // namespace morvantis::periodclose
