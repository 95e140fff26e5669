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
    if (!has_statement(text, connection.engine())) throw SqlCommandRefused("没有要执行的命令!");
    if (auto refused = sql_command_refusal(text, connection.engine())) throw SqlCommandRefused(refused->message);
    std::unique_ptr<db::Connection> own = db::open_connection(connection.connection_string());
    db::Transaction transaction(*own);
    own->execute_script("  " + std::string(text));
    transaction.commit();
}

}  // namespace morvantis::admin
