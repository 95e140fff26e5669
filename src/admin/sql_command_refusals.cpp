#include "admin/sql_command_refusals.h"

#include <algorithm>
#include <vector>

#include "admin/sql_statement_words.h"

namespace morvantis::admin {

namespace {

using Words = std::vector<std::string>;

constexpr const char* kControlMessage = "不能执行事务或连接控制命令: ";
constexpr const char* kOutsideMessage = "不能执行超出帐套范围的命令: ";
constexpr const char* kUnreadableMessage = "不能执行无法确认范围的命令: ";

constexpr std::string_view kControlStarts[] = {"begin",   "start",   "commit", "end",    "rollback", "abort", "savepoint",
                                               "release", "prepare", "attach", "detach", "set",      "reset", "discard"};
constexpr std::string_view kOutsideStarts[] = {"do", "copy", "load", "import"};

// What belongs to the whole server or leads out of the database, after
// "create" (its modifiers passed over) or "alter"; what "drop" may not take
// of them; what a grant or comment may not be "on".
constexpr std::string_view kCreateModifiers[] = {"or",     "replace", "temp",       "temporary", "unlogged",
                                                 "global", "local",   "trusted",    "procedural", "unique",
                                                 "default", "constraint", "recursive"};
constexpr std::string_view kServerObjects[] = {"database",     "role",   "user",    "group",     "tablespace", "system",
                                               "subscription", "server", "foreign", "extension", "language",   "event"};
constexpr std::string_view kSharedObjects[] = {"database", "role", "user", "group", "tablespace", "subscription"};
constexpr std::string_view kServerTargets[] = {"database", "tablespace", "role", "parameter"};
// What binds code that the box cannot read: function bodies, or functions
// named in quoted text.
constexpr std::string_view kCodeObjects[] = {"function",   "procedure", "operator", "aggregate", "cast",
                                             "conversion", "transform", "access",   "text"};

// The names of functions that run a query given as text, or read a table,
// schema, database or cursor named in quoted text (the XML functions, each
// of their variants beginning so), or reach the server's files, programs,
// catalogues and other servers.
constexpr std::string_view kOutsideNamePrefixes[] = {
    "pg_", "lo_", "dblink", "crosstab", "binary_upgrade_",
    "query_to_xml", "table_to_xml", "schema_to_xml", "database_to_xml", "cursor_to_xml"};
constexpr std::string_view kOutsideNames[] = {
    "loread", "lowrite", "ts_stat", "ts_rewrite", "load_extension",
    // The embedded engine's full-text tokenizer by address: its two-argument
    // form installs code at a pointer the caller gives.
    "fts3_tokenizer",
    // A shared catalogue's comments on other databases and roles.
    "shobj_description",
    // The server's extensions that read a relation named in quoted text:
    // its rows, pages, index entries or row locks.
    "connectby", "xpath_table", "get_raw_page", "bt_metap", "bt_page_stats", "bt_multi_page_stats", "bt_page_items",
    "pgrowlocks", "pgstattuple", "pgstattuple_approx", "pgstatindex", "pgstatginindex", "pgstathashindex"};

// The embedded engine's pragmas that only read, or that set what ends with
// the box's own connection; any other reaches past it (the heap limits and
// folders of the whole program) or changes the database file for every
// connection (its journal, locking, pages, header, schema), and is refused,
// as a statement and as a table-valued function (pragma_...).
constexpr std::string_view kPragmaPrefix = "pragma_";
constexpr std::string_view kHarmlessPragmas[] = {
    "table_info", "table_xinfo", "table_list", "index_list", "index_info", "index_xinfo",
    "foreign_key_list", "foreign_key_check", "integrity_check", "quick_check", "database_list",
    "collation_list", "function_list", "module_list", "pragma_list", "compile_options",
    "page_count", "freelist_count", "data_version", "query_only"};

bool one_of(std::string_view word, const auto& words) {
    return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

bool is_word(const std::string& token) {
    const unsigned char c = static_cast<unsigned char>(token.front());
    return (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

// The name a token stands for, quoted or not ("" for marks and text).
std::string_view name_of(const std::string& token) {
    if (token.size() > 1 && token.front() == '"') return std::string_view(token).substr(1);
    return is_word(token) ? std::string_view(token) : std::string_view();
}

bool outside_name(std::string_view name) {
    if (one_of(name, kOutsideNames)) return true;
    if (name.substr(0, kPragmaPrefix.size()) == kPragmaPrefix)
        return !one_of(name.substr(kPragmaPrefix.size()), kHarmlessPragmas);
    return std::any_of(std::begin(kOutsideNamePrefixes), std::end(kOutsideNamePrefixes),
                       [&](std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; });
}

std::string word_at(const Words& words, std::size_t i) { return i < words.size() ? words[i] : std::string(); }

// Where the statement starts: past its opening parentheses, and past a
// leading WITH clause (its queries in parentheses, separated by commas).
std::vector<std::size_t> statement_heads(const Words& words) {
    std::vector<std::size_t> heads;
    std::size_t i = 0;
    while (i < words.size() && words[i] == "(") ++i;
    if (i == words.size()) return heads;
    heads.push_back(i);
    if (words[i] != "with") return heads;
    int depth = 0;
    bool after_query = false;
    for (std::size_t j = i + 1; j < words.size(); ++j) {
        const std::string& w = words[j];
        if (w == "(") {
            ++depth;
        } else if (w == ")") {
            if (--depth == 0) after_query = true;
        } else if (depth == 0 && after_query) {
            if (w == "," || w == "as" || w == "not" || w == "materialized") {
                after_query = false;
            } else {
                heads.push_back(j);
                break;
            }
        }
    }
    return heads;
}

std::optional<SqlRefusal> refusal(const char* message, std::string words) {
    return SqlRefusal{words, message + words};
}

// The refusal of the pragma statement whose word "pragma" is at i: its name
// past an optional schema ("main."), quoted or not. A name given as quoted
// text is not shown by the words, and is refused as unreadable.
std::optional<SqlRefusal> pragma_refusal(const Words& words, std::size_t i) {
    std::size_t k = i + 1;
    if (word_at(words, k + 1) == ".") k += 2;
    const std::string_view name = k < words.size() ? name_of(words[k]) : std::string_view();
    if (name.empty()) return refusal(kUnreadableMessage, "pragma");
    if (one_of(name, kHarmlessPragmas)) return std::nullopt;
    return refusal(kOutsideMessage, "pragma " + std::string(name));
}

std::optional<SqlRefusal> head_refusal(const Words& words, std::size_t i) {
    const std::string& w = words[i];
    if (one_of(w, kControlStarts)) return refusal(kControlMessage, w);
    if (one_of(w, kOutsideStarts)) return refusal(kOutsideMessage, w);
    // A grant or revoke on no object hands out a role of the whole server.
    if ((w == "grant" || w == "revoke") &&
        std::find(words.begin() + static_cast<std::ptrdiff_t>(i), words.end(), "on") == words.end())
        return refusal(kOutsideMessage, w);
    return std::nullopt;
}

std::optional<SqlRefusal> word_refusal(const Words& words, std::size_t i) {
    const std::string& w = words[i];
    if (w == kUnicodeEscapedName) return refusal(kUnreadableMessage, "U&\"...\"");
    if (outside_name(name_of(w))) return refusal(kOutsideMessage, std::string(name_of(w)));
    const std::string next = word_at(words, i + 1);
    // Wherever it stands: an explained pragma acts as it is read.
    if (w == "pragma") return pragma_refusal(words, i);
    if (w == "create") {
        std::size_t k = i + 1;
        while (k < words.size() && one_of(words[k], kCreateModifiers)) ++k;
        const std::string object = word_at(words, k);
        if (one_of(object, kServerObjects) || one_of(object, kCodeObjects))
            return refusal(kOutsideMessage, w + " " + object);
    } else if (w == "alter") {
        if (one_of(next, kServerObjects) || one_of(next, kCodeObjects)) return refusal(kOutsideMessage, w + " " + next);
    } else if (w == "drop") {
        if (one_of(next, kSharedObjects) || next == "owned") return refusal(kOutsideMessage, w + " " + next);
    } else if (w == "reassign") {
        if (next == "owned") return refusal(kOutsideMessage, w + " " + next);
    } else if (w == "on") {
        if (one_of(next, kServerTargets)) return refusal(kOutsideMessage, w + " " + next);
    }
    return std::nullopt;
}

std::optional<SqlRefusal> statement_refusal(const Words& words) {
    for (std::size_t head : statement_heads(words))
        if (auto refused = head_refusal(words, head)) return refused;
    for (std::size_t i = 0; i < words.size(); ++i)
        if (auto refused = word_refusal(words, i)) return refused;
    return std::nullopt;
}

}  // namespace

std::optional<SqlRefusal> sql_command_refusal(std::string_view text, db::Engine engine) {
    // Refused when any reading the engine may make finds such a statement.
    for (const SqlReading& reading : sql_readings(engine))
        for (const Words& statement : sql_statement_words(text, reading))
            if (auto refused = statement_refusal(statement)) return refused;
    return std::nullopt;
}

std::string refused_sql_word(std::string_view text, db::Engine engine) {
    auto refused = sql_command_refusal(text, engine);
    return refused ? refused->words : std::string();
}

}  // namespace morvantis::admin
