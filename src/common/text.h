#pragma once
// Small text helpers on UTF-8 std::string.
#include <string>
#include <string_view>
#include <vector>

namespace morvantis {

// Leading and trailing blanks (spaces and tabs) removed, as the system trims.
std::string trim(std::string_view text);
// The same without a copy: a view into `text`.
std::string_view trimmed_view(std::string_view text);
std::string trim_right(std::string_view text);
// ASCII letters folded to lower case; other bytes unchanged.
std::string ascii_lower(std::string_view text);
std::string ascii_upper(std::string_view text);
bool iequals(std::string_view a, std::string_view b);
// Equal when letter case and trailing blanks are ignored, as the database compares.
bool database_text_equal(std::string_view a, std::string_view b);
std::vector<std::string> split(std::string_view text, char separator);
bool starts_with_ci(std::string_view text, std::string_view prefix);
// The number of characters of UTF-8 text (not bytes).
int utf8_length(std::string_view text);
// Appends `text` as a field of a tab-separated line: backslash, tab, line
// feed and carriage return written as \\ \t \n \r.
void append_tab_escaped(std::string& out, std::string_view text);
// True when the text is a plain decimal number: an optional sign, then
// digits with at most one point among them, at least one digit.
bool is_plain_number(std::string_view text);
// True when the text is a plain name: ASCII letters, digits and underscores,
// not starting with a digit.
bool is_plain_identifier(std::string_view text);

}  // namespace morvantis
