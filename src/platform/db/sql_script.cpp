#include "platform/db/sql_script.h"

#include "common/text.h"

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
            current += '\n';
        } else if (c == ';') {
            std::string s = trim(current);
            if (s.find_first_not_of(" \t\r\n") != std::string::npos) statements.push_back(s);
            current.clear();
        } else {
            current += c;
        }
    }
    std::string s = current;
    if (s.find_first_not_of(" \t\r\n") != std::string::npos) statements.push_back(s);
    for (auto& st : statements) {
        auto a = st.find_first_not_of(" \t\r\n");
        auto b = st.find_last_not_of(" \t\r\n");
        st = st.substr(a, b - a + 1);
    }
    return statements;
}

std::optional<TableDef> parse_create_table(std::string_view statement) {
    std::string s(statement);
    std::string lower = ascii_lower(s);
    auto pos = lower.find_first_not_of(" \t\r\n");
    if (pos == std::string::npos || lower.compare(pos, 12, "create table") != 0) return std::nullopt;
    auto open = s.find('(');
    auto close = s.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
    TableDef table;
    table.name = trim(s.substr(pos + 12, open - pos - 12));
    for (char& c : table.name)
        if (c == '\r' || c == '\n') c = ' ';
    table.name = trim(table.name);
    if (!is_plain_identifier(table.name)) return std::nullopt;
    // Columns: split at commas outside parentheses.
    std::string body = s.substr(open + 1, close - open - 1);
    std::vector<std::string> parts;
    int depth = 0;
    std::string part;
    for (char c : body) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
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
        if (col.empty()) continue;
        auto blank = col.find(' ');
        if (blank == std::string::npos) return std::nullopt;
        std::string name = col.substr(0, blank);
        auto type = ColumnType::parse(col.substr(blank + 1));
        if (!type || !is_plain_identifier(name)) return std::nullopt;
        table.columns.push_back({name, *type});
    }
    if (table.columns.empty()) return std::nullopt;
    return table;
}

void run_script(Connection& connection, std::string_view script) {
    for (auto& statement : split_sql_statements(script)) {
        if (auto table = parse_create_table(statement)) {
            connection.create_table(*table);
        } else if (starts_with_ci(statement, "create table")) {
            throw DbError(DbError::Kind::Invalid, "无法识别的建表语句: " + statement.substr(0, 80));
        } else {
            connection.execute(statement);
        }
    }
}

}  // namespace morvantis::db
