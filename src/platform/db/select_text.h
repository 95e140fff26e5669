#pragma once
// Reading the shape of a select text without parsing SQL: where its select
// list ends and which table its from clause names. Quotes ('...', "...",
// [...]) and parentheses are skipped, so captions and sub-selects do not
// confuse it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvantis::db {

struct SelectParts {
    std::string head;  // "select" or "select distinct" as written
    std::string list;  // the select list
    std::string rest;  // from the top-level "from" to the end
    bool distinct = false;
    // The single table of the from clause; empty when the from clause joins
    // several tables, names a sub-select or an alias follows the table.
    std::string single_table;
    // The text has a top-level group by, union, limit, intersect or except.
    bool grouped_or_combined = false;
};

// nullopt when the text is not "select ... from ...".
std::optional<SelectParts> split_select(std::string_view sql);

// The position of a top-level keyword (a whole word, any letter case) at or
// after `from`, or npos.
std::size_t find_top_level_keyword(std::string_view sql, std::string_view keyword, std::size_t from = 0);

// The items of a list separated by `separator` outside quotes and
// parentheses ("a, f(b, c), 'x,y'" gives three), each trimmed.
std::vector<std::string> split_top_level(std::string_view list, char separator = ',');

// The position just after the parenthesis that closes the one at `open`,
// or npos when the text ends first.
std::size_t after_parenthesis(std::string_view sql, std::size_t open);

// True for the first words of statements that make or change the schema
// (create, drop, alter, do, truncate, comment, grant, revoke, reindex), after
// which a connection's cached statements may be stale.
bool is_schema_word(std::string_view word);
// True when the statement's first word (after blanks and "--" comments) is one.
bool is_schema_statement(std::string_view sql);

// True when the statement may change data or schema: its first word (after
// blanks, comments and opening parentheses) is insert, update, delete,
// merge, copy, call, do or a schema word, or it is a "with" whose text names
// insert, update, delete or merge outside quotes. Selects, settings and the
// like are not.
bool is_write_statement(std::string_view sql);

// An identifier as written in SQL text without its quotes ("x", [x] or x).
std::string unquote_identifier(std::string_view name);

}  // namespace morvantis::db
