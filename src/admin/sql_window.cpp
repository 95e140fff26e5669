/*
 * Runs a typed SQL text as one transaction on a connection opened for it, after looking at how
 * each of its statements starts. run_sql_command first refuses a text without statements, then one
 * with a refused opening word, and only then opens the connection. Both checks go through every
 * reading the engine may make.
 */
#include "admin/sql_window.h"

#include <algorithm>
#include <memory>

#include "admin/sql_statement_words.h"
#include "platform/db/connection.h"

namespace morvantis::admin {

namespace {

constexpr const char* kSqlRefusedWords[] = {"begin",   "start",   "commit", "end",    "rollback", "abort", "savepoint",
                                            "release", "prepare", "attach", "detach", "set",      "reset", "discard"};
// After "alter": what would change the settings of every later session.
constexpr const char* kSqlRefusedAlters[] = {"database", "role", "user", "system"};

// An exact comparison: the words arrive in lower case, so the lists must be lower case too.
bool one_of(const std::string& word, const auto& words) {
    return std::any_of(std::begin(words), std::end(words), [&](const char* w) { return word == w; });
}

// The refused words a statement starts with (opening parentheses aside), or "".
std::string refused_start(const std::vector<std::string>& words) {
    // "((commit" is judged by commit. A quoted name keeps its leading quote mark as part of the
    // token, so it matches no refused word.
    std::size_t i = 0;
    while (i < words.size() && words[i] == "(") ++i;
    if (i == words.size()) return {};
    if (one_of(words[i], kSqlRefusedWords)) return words[i];
    if (words[i] == "alter" && i + 1 < words.size() && one_of(words[i + 1], kSqlRefusedAlters))
        return words[i] + " " + words[i + 1];
    return {};
}

// Text made only of comments, blanks or ";" has no statement.
bool has_statement(std::string_view text, db::Engine engine) {
    for (const SqlReading& reading : sql_readings(engine))
        if (!sql_statement_words(text, reading).empty()) return true;
    return false;
}

}  // namespace

std::string refused_sql_word(std::string_view text, db::Engine engine) {
    // Refused when any reading the engine may make finds such a statement.
    for (const SqlReading& reading : sql_readings(engine))
        for (const auto& statement : sql_statement_words(text, reading))
            if (auto word = refused_start(statement); !word.empty()) return word;
    return {};
}

void run_sql_command(db::Connection& connection, std::string_view text) {
    if (!has_statement(text, connection.engine())) throw SqlCommandRefused("没有要执行的命令!");
    if (auto word = refused_sql_word(text, connection.engine()); !word.empty())
        throw SqlCommandRefused("不能执行事务或连接控制命令: " + word);
    std::unique_ptr<db::Connection> own = db::open_connection(connection.connection_string());
    // Declared after the connection, so it is destroyed first, while the connection still exists.
    // An exception from the script leaves before commit.
    db::Transaction transaction(*own);
    own->execute_script("  " + std::string(text));
    transaction.commit();
}

}  // namespace morvantis::admin
