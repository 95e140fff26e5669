/*
 * Finds its way through SQL text by position instead of parsing it. One scanner walks the text,
 * steps over quotes, line comments and parentheses, and offers the remaining positions to a
 * callback; the keyword search, the list splitter and the parenthesis matcher are callbacks on it,
 * and the select splitter is built on the keyword search. The statement tests at the end use loops
 * of their own, since they judge by the first word, or for a "with" by the words of the whole
 * text. Nothing here keeps state between calls.
 */
#include "platform/db/select_text.h"

#include <cctype>

#include "common/text.h"

namespace morvantis::db {
namespace {

// Bytes from 0x80 up count as word characters, so a keyword next to a Chinese character is part of
// a longer word and does not match. The cast is needed because isalnum is undefined for negative
// values.
bool select_word_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// Calls `visit(i)` for every top-level position outside quotes and
// parentheses; stops when it returns true. Returns the position or npos.
template <typename Visit>
std::size_t scan_select_top_level(std::string_view sql, std::size_t from, Visit visit) {
    // Callers get positions in the whole text, not relative to `from`, but the depth is counted
    // from `from`: a scan begun inside parentheses treats that level as the top.
    int depth = 0;
    for (std::size_t i = from; i < sql.size(); ++i) {
        char c = sql[i];
        if (c == '\'' || c == '"' || c == '[') {
            char close = c == '[' ? ']' : c;
            ++i;
            while (i < sql.size()) {
                if (sql[i] == close) {
                    // A doubled quote stands for one quote inside the text, so 'it''s' is stepped
                    // over as one piece. Square brackets have no such doubling here and end at the
                    // first "]".
                    if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // `i` rests on the closing quote and the loop's own step moves past it; with an
            // unclosed quote `i` is already at the end and the scan finishes.
            continue;
        }
        if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            while (i < sql.size() && sql[i] != '\n') ++i;
            continue;
        }
        if (c == '(') {
            ++depth;
            continue;
        }
        if (c == ')') {
            --depth;
            continue;
        }
        // Blanks and separators are visited too, while quotes, parentheses and what they enclose
        // are not.
        if (depth == 0 && visit(i)) return i;
    }
    return std::string_view::npos;
}

}  // namespace

std::size_t find_top_level_keyword(std::string_view sql, std::string_view keyword, std::size_t from) {
    return scan_select_top_level(sql, from, [&](std::size_t i) {
        if (i + keyword.size() > sql.size()) return false;
        // Looks at the byte before the match even when that lies before `from`, so a search begun
        // in the middle of a word does not take its tail for a keyword.
        if (i > 0 && select_word_char(sql[i - 1])) return false;
        if (!iequals(sql.substr(i, keyword.size()), keyword)) return false;
        std::size_t end = i + keyword.size();
        // The end of the text closes a word as well as a blank or sign does: "from" matches in
        // "from(" but not in "from_date".
        return end == sql.size() || !select_word_char(sql[end]);
    });
}

std::vector<std::string> split_top_level(std::string_view list, char separator) {
    std::vector<std::string> items;
    std::size_t start = 0;
    scan_select_top_level(list, 0, [&](std::size_t i) {
        if (list[i] == separator) {
            items.push_back(trim(list.substr(start, i - start)));
            start = i + 1;
        }
        // Returning false keeps the scan going to the end of the list; the pieces are gathered as
        // a side effect and its result is ignored.
        return false;
    });
    // What follows the last separator is an item even when empty: "a," gives "a" and "", and an
    // empty list gives one empty item.
    items.push_back(trim(list.substr(start)));
    return items;
}

std::size_t after_parenthesis(std::string_view sql, std::size_t open) {
    if (open >= sql.size() || sql[open] != '(') return std::string_view::npos;
    // The scan visits nothing inside the parentheses: its first visit is the
    // first place after the closing one (a blank added, so that there is one).
    const std::string padded = std::string(sql) + " ";
    // For "(a)" the added blank at 3 is the first visit, so the result is 3, the length of `sql`
    // and still a valid start for substr. If the parenthesis stays open, the depth does not return
    // to zero and npos comes back.
    return scan_select_top_level(padded, open, [&](std::size_t i) { return i > open; });
}

std::string unquote_identifier(std::string_view name) {
    std::string n = trim(name);
    if (n.size() >= 2 && ((n.front() == '"' && n.back() == '"') || (n.front() == '[' && n.back() == ']'))) {
        std::string inner = n.substr(1, n.size() - 2);
        if (n.front() == '"') {
            std::string out;
            for (std::size_t i = 0; i < inner.size(); ++i) {
                out += inner[i];
                // Steps over the second of two quotes, the first having been copied: "a""b" in
                // quotes becomes a"b. The bracket form is returned as it stands.
                if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') ++i;
            }
            return out;
        }
        return inner;
    }
    return n;
}

std::optional<SelectParts> split_select(std::string_view sql) {
    std::size_t start = sql.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return std::nullopt;
    // Comparing the found position with `start` asks whether the keyword stands right there; a
    // select further on does not count. The same test is used below for distinct, where and order.
    if (find_top_level_keyword(sql, "select", start) != start) return std::nullopt;
    std::size_t list_start = start + 6;
    SelectParts parts;
    parts.head = std::string(sql.substr(start, 6));
    std::size_t after = sql.find_first_not_of(" \t\r\n", list_start);
    if (after != std::string_view::npos && find_top_level_keyword(sql, "distinct", after) == after) {
        parts.distinct = true;
        list_start = after + 8;
        // The head keeps the writer's own case and the blanks between both words, so head, list
        // and rest joined give the text back from its first word on.
        parts.head = std::string(sql.substr(start, list_start - start));
    }
    std::size_t from = find_top_level_keyword(sql, "from", list_start);
    // A select without a from clause, such as "select 1", has no parts to give.
    if (from == std::string_view::npos) return std::nullopt;
    parts.list = std::string(sql.substr(list_start, from - list_start));
    parts.rest = std::string(sql.substr(from));
    // Searched from the from clause on and at the top level, so a "limit" or "group" inside a
    // sub-select does not set the flag.
    for (const char* word : {"group", "union", "limit", "intersect", "except", "having"})
        if (find_top_level_keyword(parts.rest, word) != std::string_view::npos) parts.grouped_or_combined = true;

    // The from clause: one table name, then the end or a where / order.
    std::string_view rest = parts.rest;
    // The 4 steps over "from", with which `rest` begins. From here on each early return leaves
    // `single_table` empty, which tells the caller that no single table was recognised; the other
    // parts are already filled.
    std::size_t name_start = rest.find_first_not_of(" \t\r\n", 4);
    if (name_start == std::string_view::npos) return parts;
    std::size_t name_end = name_start;
    if (rest[name_start] == '"' || rest[name_start] == '[') {
        char close = rest[name_start] == '[' ? ']' : '"';
        name_end = rest.find(close, name_start + 1);
        if (name_end == std::string_view::npos) return parts;
        ++name_end;
    } else {
        while (name_end < rest.size() && select_word_char(rest[name_end])) ++name_end;
        if (name_end < rest.size() && rest[name_end] == '.') return parts;  // schema-qualified: leave it
    }
    // No word character at all: a sub-select's "(" ends up here.
    if (name_end == name_start) return parts;
    std::size_t next = rest.find_first_not_of(" \t\r\n", name_end);
    // Whatever else follows the name rules out a single table: the comma in "from a, b", the alias
    // in "from a x", a join, and also a "group", for which the flag above is set.
    bool single = next == std::string_view::npos || find_top_level_keyword(rest, "where", next) == next ||
                  find_top_level_keyword(rest, "order", next) == next;
    if (single) parts.single_table = unquote_identifier(rest.substr(name_start, name_end - name_start));
    return parts;
}

bool is_schema_word(std::string_view word) {
    static const char* const words[] = {"create", "drop",   "alter",  "do",     "truncate",
                                        "comment", "grant", "revoke", "reindex"};
    for (auto* w : words)
        if (iequals(word, w)) return true;
    return false;
}

bool is_schema_statement(std::string_view sql) {
    std::size_t i = 0;
    while (i < sql.size()) {
        unsigned char c = static_cast<unsigned char>(sql[i]);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
        } else if (sql.substr(i, 2) == "--") {
            auto end = sql.find('\n', i);
            i = end == std::string_view::npos ? sql.size() : end + 1;
        } else {
            break;
        }
    }
    // The first word is the run of letters from here. Text of blanks and comments alone leaves it
    // empty, which matches no schema word.
    std::size_t j = i;
    while (j < sql.size() && std::isalpha(static_cast<unsigned char>(sql[j]))) ++j;
    return is_schema_word(sql.substr(i, j - i));
}

}  // namespace morvantis::db

namespace morvantis::db {
namespace {

bool is_data_write_word(std::string_view word) {
    for (const char* w : {"insert", "update", "delete", "merge"})
        if (iequals(word, w)) return true;
    return false;
}

// Whether a word of the text, outside quotes and comments, writes data.
bool names_data_write(std::string_view sql) {
    for (std::size_t i = 0; i < sql.size();) {
        char c = sql[i];
        if (c == '\'' || c == '"') {
            // A doubled quote needs no case of its own: 'it''s' reads as two quoted pieces side by
            // side and ends at the same place.
            std::size_t close = sql.find(c, i + 1);
            i = close == std::string_view::npos ? sql.size() : close + 1;
        } else if (sql.substr(i, 2) == "--") {
            std::size_t end = sql.find('\n', i);
            i = end == std::string_view::npos ? sql.size() : end + 1;
        } else if (sql.substr(i, 2) == "/*") {
            std::size_t end = sql.find("*/", i + 2);
            i = end == std::string_view::npos ? sql.size() : end + 2;
        } else if (select_word_char(c)) {
            // Takes the whole word before comparing, so a column "updated_at" or "delete_flag" is
            // not mistaken for a write.
            std::size_t j = i;
            while (j < sql.size() && select_word_char(sql[j])) ++j;
            if (is_data_write_word(sql.substr(i, j - i))) return true;
            i = j;
        } else {
            ++i;
        }
    }
    return false;
}

}  // namespace

bool is_write_statement(std::string_view sql) {
    std::size_t i = 0;
    while (i < sql.size()) {
        unsigned char c = static_cast<unsigned char>(sql[i]);
        // Opening parentheses are stepped over too, so "(select 1) union ..." is judged by its
        // select.
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '(') {
            ++i;
        } else if (sql.substr(i, 2) == "--") {
            auto end = sql.find('\n', i);
            i = end == std::string_view::npos ? sql.size() : end + 1;
        } else if (sql.substr(i, 2) == "/*") {
            auto end = sql.find("*/", i + 2);
            i = end == std::string_view::npos ? sql.size() : end + 2;
        } else {
            break;
        }
    }
    std::size_t j = i;
    while (j < sql.size() && std::isalpha(static_cast<unsigned char>(sql[j]))) ++j;
    std::string_view word = sql.substr(i, j - i);
    // The first word of a "with" does not tell what it does: "with d as (delete from t returning
    // id) select * from d" writes though it ends in a select. Parentheses are therefore not
    // skipped in this search. A bare column named "delete" also makes it a write.
    if (iequals(word, "with")) return names_data_write(sql.substr(j));
    if (is_data_write_word(word) || is_schema_word(word)) return true;
    for (const char* w : {"copy", "call", "do"})
        if (iequals(word, w)) return true;
    return false;
}

}  // namespace morvantis::db
