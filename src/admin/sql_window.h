#pragma once
// The developer's command box: a typed SQL text run on the account set.
//
// Transaction: the whole text runs in one transaction, all or nothing.
// Refusals (before anything runs, SqlCommandRefused): an empty text, and any
// statement that controls the transaction or the connection (begin, start,
// commit, end, rollback, abort, savepoint, release, prepare, attach, detach,
// set): it would end or change the program's own transactions and session.
// A statement the server rejects throws the server's db::DbError; nothing of
// the text is then left.
#include <stdexcept>
#include <string>
#include <string_view>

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

// The first word of a statement of `text` that the box refuses, or "".
std::string refused_sql_word(std::string_view text);

void run_sql_command(db::Connection& connection, std::string_view text);

}  // namespace morvantis::admin
