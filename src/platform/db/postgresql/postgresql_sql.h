#pragma once
// The common dialect turned into PostgreSQL's, without a server: the pieces
// of the engine that can be tested on their own.
//
// Text semantics on PostgreSQL (how the system's comparison, blind to
// letter case and trailing blanks, is kept):
// - Text columns are `citext collate "C"`: equality, ordering, grouping and
//   LIKE ignore ASCII letter case and nothing else, exactly like the
//   embedded engine's collation (the databases are made with the C locale).
// - Trailing blanks: every text value bound as a parameter is right-trimmed
//   (blanks only) on its way to the server. Stored values therefore never end
//   in blanks, and a parameter compared with a column (`where bm = ?`, with or
//   without a trailing blank) is compared without its blanks, so 'abc ' and
//   'abc' are equal. Text that is spelled as a literal inside SQL is the
//   program's own and written without trailing blanks.
// - LIKE is rewritten to ILIKE outside quotes: the embedded engine's LIKE
//   ignores ASCII case on any text, and so does ILIKE (also on expressions
//   such as a || b that are plain text, not citext).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvantis::db::pg {

struct TranslatedSql {
    std::string text;     // "?" numbered $1..$n, LIKE as ILIKE
    int parameters = 0;   // the number of "?" placeholders
    bool changes_schema = false;  // create, drop, alter, do...: caches of the connection go stale
};

// Translates outside quotes ('...', E'...', "..."), dollar quotes ($$...$$,
// $tag$...$tag$) and comments (--, /* */).
TranslatedSql translate_sql(std::string_view sql);

// A name as PostgreSQL stores an unquoted name: ASCII letters folded to lower
// case, everything else (Chinese captions, blanks, "/") kept, then quoted.
std::string quote_name(std::string_view name);

// An alias quoted as it is spelled (no letters folded). The server cuts a
// name at 63 bytes, so a longer alias (a heading of 22 Chinese characters or
// more) is sent as a short stand-in, "~" and a hash, which
// result_column_name turns back into the alias: the stand-in is kept for
// the life of the program, for every connection.
std::string quote_alias(std::string_view name);
// The name of a result's column as the select spelled its alias.
std::string result_column_name(const char* name);

// A text parameter as it is sent: trailing blanks removed.
std::string parameter_text(std::string_view text);

// The check constraint that holds a decimal column to what both engines
// keep (see column_range.h), named so that its violation names the column:
// "range:<precision>,<scale>:<column>" (the column left out where the name
// would pass the server's 63 bytes; `position` keeps such names apart).
std::string range_check_name(std::string_view column, int precision, int scale, int position);
struct RangeCheck {
    std::string column;  // empty where the name does not carry it
    int precision = 0;
    int scale = 0;
};
// nullopt for a name that range_check_name did not make.
std::optional<RangeCheck> parse_range_check_name(std::string_view name);

// The server URI without its password, for showing to the operator.
std::string uri_for_display(std::string_view uri);
// The passwords a server URI holds, as written in it (percent-encoded where
// they were): after the user and in "password=" parameters.
std::vector<std::string> uri_passwords(std::string_view uri);

}  // namespace morvantis::db::pg
