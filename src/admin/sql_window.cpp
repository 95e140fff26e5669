#include "admin/sql_window.h"

#include <cctype>

#include "common/text.h"
#include "platform/db/connection.h"
#include "platform/db/sql_script.h"

namespace morvantis::admin {

namespace {

constexpr const char* kSqlRefusedWords[] = {"begin",   "start",   "commit", "end",    "rollback", "abort",
                                            "savepoint", "release", "prepare", "attach", "detach",   "set"};

std::string sql_first_word(std::string_view statement) {
    std::size_t i = 0;
    // Opening parentheses and blanks before the word do not hide it.
    while (i < statement.size() &&
           (std::isspace(static_cast<unsigned char>(statement[i])) || statement[i] == '('))
        ++i;
    std::size_t end = i;
    while (end < statement.size() && (std::isalpha(static_cast<unsigned char>(statement[end])) || statement[end] == '_'))
        ++end;
    return ascii_lower(statement.substr(i, end - i));
}

}  // namespace

std::string refused_sql_word(std::string_view text) {
    for (auto& statement : db::split_sql_statements(text)) {
        const std::string word = sql_first_word(statement);
        for (const char* refused : kSqlRefusedWords)
            if (word == refused) return word;
    }
    return {};
}

void run_sql_command(db::Connection& connection, std::string_view text) {
    if (db::split_sql_statements(text).empty()) throw SqlCommandRefused("没有要执行的命令!");
    if (auto word = refused_sql_word(text); !word.empty())
        throw SqlCommandRefused("不能执行事务或连接控制命令: " + word);
    db::Transaction transaction(connection);
    connection.execute_script("  " + std::string(text));
    transaction.commit();
}

}  // namespace morvantis::admin
