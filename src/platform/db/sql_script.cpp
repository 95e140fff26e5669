/*
 * Turns script text into calls on a connection. The text is first cut into statements; each is
 * then offered to the two readers of neutral creates, whose results go to the engine's own DDL,
 * and the rest is executed as written. The readers answer nullopt both for other kinds of
 * statement and for creates they cannot read, so the runner tells these two cases apart by the
 * opening words.
 */
#include "platform/db/sql_script.h"

#include "common/text.h"
#include "platform/db/schema_name.h"

namespace morvantis::db {

std::vector<std::string> split_sql_statements(std::string_view script) {
    std::vector<std::string> statements;
    std::string current;
    bool in_quote = false;
    for (std::size_t i = 0; i < script.size(); ++i) {
        char c = script[i];
        if (in_quote) {
            current += c;
            if (c == '\'') {
                // Two quotes in a row are one quote inside the text: both are copied and the quote
                // stays open, so the semicolon in 'a'';b' does not split.
                if (i + 1 < script.size() && script[i + 1] == '\'') {
                    current += script[++i];
                } else {
                    in_quote = false;
                }
            }
            continue;
        }
        if (c == '\'') {
            in_quote = true;
            current += c;
        } else if (c == '-' && i + 1 < script.size() && script[i + 1] == '-') {
            while (i < script.size() && script[i] != '\n') ++i;
            // The line break stands in for the comment and the break that ended it, so "a--x"
            // followed by a line "b" does not run together as "ab".
            current += '\n';
        } else if (c == ';') {
            std::string s = trim(current);
            if (s.find_first_not_of(" \t\r\n") != std::string::npos) statements.push_back(s);
            current.clear();
        } else {
            current += c;
        }
    }
    // The last statement needs no semicolon; blank remains after the final one are dropped.
    std::string s = current;
    if (s.find_first_not_of(" \t\r\n") != std::string::npos) statements.push_back(s);
    // Every kept statement has a non-blank character, so both searches find one and the
    // subtraction cannot go wrong.
    for (auto& st : statements) {
        auto a = st.find_first_not_of(" \t\r\n");
        auto b = st.find_last_not_of(" \t\r\n");
        st = st.substr(a, b - a + 1);
    }
    return statements;
}

std::optional<TableDef> parse_create_table(std::string_view statement) {
    std::string s(statement);
    // Folding ASCII letters leaves the length as it was, so a position found in `lower` holds in
    // `s`, from which the names are taken in their own case.
    std::string lower = ascii_lower(s);
    auto pos = lower.find_first_not_of(" \t\r\n");
    if (pos == std::string::npos || lower.compare(pos, 12, "create table") != 0) return std::nullopt;
    auto open = s.find('(');
    // The last ")" and not the first, because types may carry parentheses of their own.
    auto close = s.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
    TableDef table;
    table.name = trim(s.substr(pos + 12, open - pos - 12));
    for (char& c : table.name)
        if (c == '\r' || c == '\n') c = ' ';
    table.name = trim(table.name);
    // Words between "table" and the name are refused here: "create table if not exists t (...)"
    // leaves "if not exists t", whose blanks are no part of a name.
    if (!is_schema_name(table.name)) return std::nullopt;
    // Columns: split at commas outside parentheses.
    std::string body = s.substr(open + 1, close - open - 1);
    std::vector<std::string> parts;
    int depth = 0;
    std::string part;
    for (char c : body) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        // The depth keeps "price decimal(10,2)" in one piece; without it the comma would start a
        // column "2)".
        if (c == ',' && depth == 0) {
            parts.push_back(part);
            part.clear();
        } else {
            part += (c == '\r' || c == '\n' || c == '\t') ? ' ' : c;
        }
    }
    parts.push_back(part);
    for (auto& p : parts) {
        std::string col = trim(p);
        // Empty pieces are passed over, so a comma after the last column does no harm.
        if (col.empty()) continue;
        auto blank = col.find(' ');
        // The name ends at the first blank and all after it is the type; a column without a type
        // makes the whole statement unreadable.
        if (blank == std::string::npos) return std::nullopt;
        std::string name = col.substr(0, blank);
        auto type = ColumnType::parse(col.substr(blank + 1));
        if (!type || !is_schema_name(name)) return std::nullopt;
        table.columns.push_back({name, *type});
    }
    if (table.columns.empty()) return std::nullopt;
    return table;
}

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (!blank(c)) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            // The string was moved from, so it is cleared to be known empty before the next word.
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// "create index" or "create unique index", whatever follows.
bool starts_create_index(std::string_view statement) {
    // Without a "(" the find gives npos and the whole statement is read, so a create index that
    // lacks its column list is recognised too.
    auto words = words_of(statement.substr(0, statement.find('(')));
    auto is = [&](std::size_t i, std::string_view w) { return i < words.size() && iequals(words[i], w); };
    return is(0, "create") && (is(1, "index") || (is(1, "unique") && is(2, "index")));
}

}  // namespace

std::optional<IndexStatement> parse_create_index(std::string_view statement) {
    auto open = statement.find('(');
    auto close = statement.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
    // Text after the column list, such as a "where" condition, has no place in IndexDef; refusing
    // it keeps the condition from being lost unnoticed.
    if (!words_of(statement.substr(close + 1)).empty()) return std::nullopt;
    // create [unique] index [name] on table
    auto words = words_of(statement.substr(0, open));
    std::size_t at = 0;
    // Moves on past a word when it matches and stays put otherwise, so optional words can be tried
    // in turn.
    auto next_is = [&](std::string_view keyword) {
        if (at < words.size() && iequals(words[at], keyword)) {
            ++at;
            return true;
        }
        return false;
    };
    IndexStatement result;
    if (!next_is("create")) return std::nullopt;
    result.index.unique = next_is("unique");
    if (!next_is("index")) return std::nullopt;
    // In "create index on t (a)" the "on" comes at once and the name stays empty; otherwise one
    // word is taken as the name and "on" must follow.
    if (!next_is("on")) {
        if (at >= words.size() || !is_plain_identifier(words[at])) return std::nullopt;
        result.index.name = words[at++];
        if (!next_is("on")) return std::nullopt;
    }
    // Exactly one word, the table, may be left: "on t using btree" is refused.
    if (at + 1 != words.size() || !is_schema_name(words[at])) return std::nullopt;
    result.table = words[at];
    for (auto& part : split(statement.substr(open + 1, close - open - 1), ',')) {
        auto column = words_of(part);
        // One bare column per item: "a desc", "lower(a)" and an empty item all fail, so a trailing
        // comma is refused here, unlike in a create table.
        if (column.size() != 1 || !is_schema_name(column[0])) return std::nullopt;
        result.index.columns.push_back(column[0]);
    }
    return result;
}

void run_script(Connection& connection, std::string_view script) {
    for (auto& statement : split_sql_statements(script)) {
        // The order matters: a create that was not understood must reach the throw below it and
        // not the plain execute at the end, which would send neutral types to the engine unread.
        // No transaction is opened here, so statements before a failing one have already run.
        if (auto table = parse_create_table(statement)) {
            connection.create_table(*table);
        } else if (starts_with_ci(statement, "create table")) {
            throw DbError(DbError::Kind::Invalid, "无法识别的建表语句: " + statement.substr(0, 80));
        } else if (auto index = parse_create_index(statement)) {
            connection.create_index(index->table, index->index);
        } else if (starts_create_index(statement)) {
            throw DbError(DbError::Kind::Invalid, "无法识别的建索引语句: " + statement.substr(0, 80));
        } else {
            connection.execute(statement);
        }
    }
}

}  // namespace morvantis::db
