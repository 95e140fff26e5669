#pragma once
// The developer's command box: a typed SQL text run on the account set.
//
// The text runs on a connection of the box's own, opened for it and closed
// after it, in one transaction: all or nothing, and whatever the text sets
// for its session (a search path, a pragma, a temporary table) ends with
// that connection, never reaching the program's own.
// Refusals (before anything runs, SqlCommandRefused): an empty text, and any
// statement that controls the transaction (begin, start, commit, end,
// rollback, abort, savepoint, release, prepare), the connection (attach,
// detach, set, reset, discard) or the settings of later sessions (alter
// database, role, user or system): it would end the box's transaction
// halfway or outlive the box. Statements are told apart as the engine reads
// the text (sql_statement_words.h): a word in a comment or in quotes does
// not count, and a comment does not hide the statement after it.
// A statement the server rejects throws the server's db::DbError; nothing of
// the text is then left.
#include <stdexcept>
#include <string>
#include <string_view>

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

// The words of a statement of `text` that the box refuses ("commit",
// "alter system"), as `engine` may read the text, or "".
std::string refused_sql_word(std::string_view text, db::Engine engine);

// Runs the text on a connection of its own to the database of `connection`.
void run_sql_command(db::Connection& connection, std::string_view text);

}  // namespace morvantis::admin
