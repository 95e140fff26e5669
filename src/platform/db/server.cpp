/*
 * Picks the engine that serves a data source and guards the names databases may be given, with the
 * wording of two refusals kept in one place.
 */
#include "platform/db/server.h"

#include "common/text.h"
#include "platform/db/sqlite/sqlite_server.h"

namespace morvantis::db {

std::unique_ptr<Server> make_postgresql_server(const std::string& uri);

std::unique_ptr<Server> open_server(std::string_view data_source) {
    std::string source = trim(data_source);
    if (engine_of(source) == Engine::PostgreSql) return make_postgresql_server(source);
    // The embedded server gets the resolved location to work in and the trimmed text as the user
    // spelled it.
    return std::make_unique<SqliteServer>(resolve_data_source(source), source);
}

bool is_valid_database_name(std::string_view name) {
    // Counted in bytes, 60 pass and 61 do not, which stays below the 63 the server keeps of a
    // name.
    if (!is_plain_identifier(name) || name.size() > 60) return false;
    // The servers' own, and the template the server engine copies its work
    // databases from (postgresql_server.h).
    static const char* reserved[] = {"master",    "model",     "msdb",     "tempdb", "postgres",
                                     "template0", "template1", "morvantis_work_template"};
    // Refused whatever the letter case and the engine: "Postgres" fails, "postgres2" passes.
    for (auto* r : reserved)
        if (iequals(name, r)) return false;
    return true;
}

void require_valid_database_name(std::string_view name) {
    if (!is_valid_database_name(name))
        throw DbError(DbError::Kind::Invalid, "数据库名称无效: " + std::string(name));
}

std::string database_in_use_message(std::string_view name) {
    return "数据库 " + std::string(name) + " 正在被其他用户使用,不能删除.";
}

}  // namespace morvantis::db
