/*
 * Reads and writes the connection text, and picks the engine from the form of the data source
 * alone. A parsed text keeps its data source as written; engine_of and resolve_data_source each
 * trim it themselves, so either can be called on a raw value.
 */
#include "platform/db/connection_string.h"

#include "common/program_folder.h"
#include "common/text.h"
#include "platform/db/postgresql/postgresql_sql.h"

namespace morvantis::db {

ConnectionString ConnectionString::parse(std::string_view text) {
    ConnectionString result;
    for (auto& part : split(text, ';')) {
        auto eq = part.find('=');
        if (eq == std::string::npos) continue;
        std::string key = trim(part.substr(0, eq));
        std::string value = part.substr(eq + 1);
        if (iequals(key, "Initial Catalog")) result.database = trim(value);
        else if (iequals(key, "Data Source")) result.data_source = trim(value);
    }
    return result;
}

Engine ConnectionString::engine() const { return engine_of(data_source); }

Engine engine_of(std::string_view data_source) {
    std::string s = trim(data_source);
    if (starts_with_ci(s, "postgresql://") || starts_with_ci(s, "postgres://")) return Engine::PostgreSql;
    return Engine::Embedded;
}

std::string make_connection_string(std::string_view database, std::string_view server_name) {
    return "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=SA;Initial Catalog=" + std::string(database) +
           ";Data Source=" + std::string(server_name);
}

std::string server_for_display(std::string_view server_name) {
    if (engine_of(server_name) == Engine::PostgreSql) return pg::uri_for_display(trim(server_name));
    return std::string(server_name);
}

std::string resolve_data_source(std::string_view data_source) {
    std::string s = trim(data_source);
    // An empty name counts as local here, in step with engine_of, which gives Embedded for it.
    if (iequals(s, "(local)") || s == "." || iequals(s, "localhost") || s.empty()) return program_folder() + "/data";
    return s;
}

}  // namespace morvantis::db
