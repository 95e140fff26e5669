#pragma once
// The developer's command box's run: a typed SQL text run on the account set
// (its window is the metadata editor's text box and 执行 button).
//
// The text runs on a connection of the box's own, opened for it and closed
// after it, in one transaction: all or nothing, and whatever the text sets
// for its session (a search path, a pragma, a temporary table) ends with
// that connection, never reaching the program's own.
// On a database kept read-only (an archive) nothing runs, whatever the text:
// db::ReadOnlyRefused, before any other refusal.
// Refusals (before anything runs, SqlCommandRefused): an empty text, and any
// statement that would end the box's transaction halfway, outlive the box or
// reach past the account set (the server's files, programs, settings or
// other databases), or that the box cannot read well enough to tell, as
// sql_command_refusals.h lists them. Statements are told apart as the engine
// reads the text (sql_statement_words.h): a word in a comment or in quotes
// does not count, and a comment does not hide the statement after it.
// A statement the server rejects throws the server's db::DbError; nothing of
// the text is then left.
#include <stdexcept>
#include <string>
#include <string_view>

#include "admin/sql_command_refusals.h"
#include "platform/db/connection_string.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::admin {

class SqlCommandRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The shown message of any failure of the command box.
inline constexpr const char* kSqlCommandError = "命令错误!";

// Runs the text on a connection of its own to the database of `connection`.
void run_sql_command(db::Connection& connection, std::string_view text);

}  // namespace morvantis::admin
