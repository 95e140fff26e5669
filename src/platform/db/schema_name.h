#pragma once
// The names the template's scripts and the backup file spell bare, and how
// the engines tell names apart.
#include <cstddef>
#include <string>
#include <string_view>

namespace morvantis::db {

// A plain name (ASCII letters, digits, underscores, not starting with a
// digit) where non-ASCII characters count as letters: a Chinese table or
// column name such as 毛利表 or M类别.
bool is_schema_name(std::string_view text);

// The server keeps at most this many bytes of a name.
inline constexpr std::size_t kLongestServerName = 63;

// A name as both engines know it: ASCII letters folded to lower case, which
// neither tells apart, and cut to the server's 63 bytes without cutting a
// character of UTF-8 in two, as the server cuts it. Two names of one table,
// or two tables or indexes of one database, with the same kept name are one
// name on the server.
std::string kept_name(std::string_view name);

}  // namespace morvantis::db
