#include "admin/sql_command.h"

#include <memory>

#include "admin/sql_command_refusals.h"
#include "admin/sql_statement_words.h"
#include "platform/db/connection.h"

namespace morvantis::admin {

namespace {

bool has_statement(std::string_view text, db::Engine engine) {
    for (const SqlReading& reading : sql_readings(engine))
        if (!sql_statement_words(text, reading).empty()) return true;
    return false;
}

}  // namespace

void run_sql_command(db::Connection& connection, std::string_view text) {
    // An archive is only read, and the box is there to change the books:
    // whatever the text would set (its transaction's or its session's
    // read-write mode, a pragma), it is refused before anything runs.
    db::require_writable(connection);
    if (!has_statement(text, connection.engine())) throw SqlCommandRefused("没有要执行的命令!");
    if (auto refused = sql_command_refusal(text, connection.engine())) throw SqlCommandRefused(refused->message);
    std::unique_ptr<db::Connection> own = db::open_connection(connection.connection_string());
    db::Transaction transaction(*own);
    own->execute_script("  " + std::string(text));
    transaction.commit();
}

}  // namespace morvantis::admin
