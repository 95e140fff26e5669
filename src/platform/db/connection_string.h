#pragma once
// The connection text the system builds and passes around:
// "Provider=...;Initial Catalog=<database>;Data Source=<server>".
// Only the database and the data source carry meaning here; the form of the
// data source picks the engine (a folder or "(local)": embedded files;
// "postgresql://...": a PostgreSQL server).
#include <string>
#include <string_view>

namespace morvantis::db {

enum class Engine { Embedded, PostgreSql };

struct ConnectionString {
    std::string database;     // Initial Catalog
    std::string data_source;  // Data Source, as written

    static ConnectionString parse(std::string_view text);
    Engine engine() const;
};

// The system's connection text for a database on a server.
std::string make_connection_string(std::string_view database, std::string_view server_name);
// The data source for the engine: "(local)" becomes the folder "data" beside
// the program; other folder paths and server URIs stay as they are.
std::string resolve_data_source(std::string_view data_source);
Engine engine_of(std::string_view data_source);
// The server name as a message or a window shows it: a server URI without
// its password (written after the user or as a parameter), anything else as
// it is. The configuration file alone keeps the password.
std::string server_for_display(std::string_view server_name);

}  // namespace morvantis::db
