#pragma once
// SQL text in files: the template's schema and seed rows.
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"

namespace morvantis::db {

// True for a plain name or one that also holds letters beyond ASCII (the
// statements' tables and columns are named in Chinese): ASCII letters,
// digits, underscores and the bytes of multi-byte UTF-8 characters, not
// starting with a digit. The engines always quote such a name in the DDL.
bool is_table_identifier(std::string_view text);

// Splits at ";" outside quotes; drops "--" comments and empty statements.
std::vector<std::string> split_sql_statements(std::string_view script);

// Reads "create table name (column type, ...)" in the neutral types of
// ColumnType::parse; nullopt when the statement is not such a create.
std::optional<TableDef> parse_create_table(std::string_view statement);

// Reads "create [unique] index [name] on table (column, ...)"; nullopt when
// the statement is not such a create. Without a name the index is named by
// IndexDef::name_on its table.
struct IndexStatement {
    std::string table;
    IndexDef index;
};
std::optional<IndexStatement> parse_create_index(std::string_view statement);

// Runs a script: neutral creates of tables and indexes through the engine's
// DDL, every other statement as it stands.
void run_script(Connection& connection, std::string_view script);

}  // namespace morvantis::db
