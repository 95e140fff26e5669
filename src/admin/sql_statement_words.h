#pragma once
// The statements of a typed SQL text as an engine would read them: split at
// ";" and seen as their words only, with comments, quoted text and quoted
// names taken out, so that a word hidden in a comment neither counts nor
// hides the statement after it ("/* x */ commit" is a commit).
//
// The engines read a text differently: the server engine nests block
// comments, knows E'...' and dollar-quoted text ($$...$$, $tag$...$tag$),
// and reads a backslash in plain quoted text as an escape or not, as its
// setting says; the embedded engine nests nothing and also quotes names in
// [...] and `...`. Each reading an engine may make is a SqlReading.
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection_string.h"

namespace morvantis::admin {

struct SqlReading {
    bool nested_comments = false;
    bool escape_strings = false;        // E'...' takes backslash escapes
    bool backslash_escapes = false;     // so does plain '...'
    bool dollar_quotes = false;
    bool bracket_names = false;         // [name] and `name`
};

// The readings an engine may make of a text: one for the embedded engine,
// two for the server (plain quoted text with and without backslash escapes).
std::vector<SqlReading> sql_readings(db::Engine engine);

// A name spelled with Unicode escapes (U&"\0070..."), which the words do
// not show as the server reads it.
inline constexpr const char* kUnicodeEscapedName = "u&\"";

// Each statement of `text` as its words, letter case folded to lower, in
// order; an opening parenthesis is the token "(", any other mark of its
// own, quoted text the token "'", and a quoted name '"' followed by the
// name, letter case folded ("\"pg_ls_dir"), or kUnicodeEscapedName. Empty
// statements are left out.
std::vector<std::vector<std::string>> sql_statement_words(std::string_view text, const SqlReading& reading);

}  // namespace morvantis::admin
