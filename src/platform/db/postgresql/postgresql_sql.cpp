#include "platform/db/postgresql/postgresql_sql.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "common/text.h"
#include "platform/db/select_text.h"

namespace morvantis::db::pg {
namespace {

// Bytes from 0x80 up count as letters, so a UTF-8 name in Chinese is read as one word. Callers
// cast to unsigned char for this test to hold.
bool word_start_char(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}
bool word_char(unsigned char c) { return word_start_char(c) || (c >= '0' && c <= '9') || c == '$'; }

// The end (one past) of the dollar-quote opening tag at `i` ("$$" or
// "$tag$"), or npos when `i` does not open one.
std::size_t dollar_tag_end(std::string_view sql, std::size_t i) {
    if (sql[i] != '$') return std::string_view::npos;
    std::size_t j = i + 1;
    // A digit cannot start a tag, so $1 opens no quote. In $a$ the loop has to stop at the second
    // $ itself, because word_char accepts it.
    if (j < sql.size() && word_start_char(static_cast<unsigned char>(sql[j]))) {
        while (j < sql.size() && word_char(static_cast<unsigned char>(sql[j])) && sql[j] != '$') ++j;
    }
    if (j < sql.size() && sql[j] == '$') return j + 1;
    return std::string_view::npos;
}

}  // namespace

// One pass in which each branch copies a whole token and moves i past it, so a ? or like inside
// quotes or comments never reaches the branches that rewrite. For example, "a=? and b like 'x?'"
// becomes "a=$1 and b ilike 'x?'" with parameters at 1.
TranslatedSql translate_sql(std::string_view sql) {
    TranslatedSql out;
    out.text.reserve(sql.size() + 16);
    bool first_word = true;
    std::size_t i = 0;
    const std::size_t n = sql.size();
    while (i < n) {
        char c = sql[i];
        // Comments.
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            // Comments leave first_word set, so a create after a leading comment is still seen as
            // the first word.
            auto end = sql.find('\n', i);
            if (end == std::string_view::npos) end = n;
            out.text.append(sql.substr(i, end - i));
            i = end;
            continue;
        }
        if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            int depth = 0;
            std::size_t j = i;
            while (j < n) {
                if (sql[j] == '/' && j + 1 < n && sql[j + 1] == '*') {
                    ++depth;
                    j += 2;
                } else if (sql[j] == '*' && j + 1 < n && sql[j + 1] == '/') {
                    j += 2;
                    if (--depth == 0) break;
                } else {
                    ++j;
                }
            }
            out.text.append(sql.substr(i, j - i));
            i = j;
            continue;
        }
        // Quoted text and names.
        if (c == '\'' || c == '"') {
            // The E itself has already been copied as a word. In like'a' the e follows a k, so
            // backslashes there stay ordinary characters.
            bool backslashes = false;
            if (c == '\'' && i > 0 && (sql[i - 1] == 'E' || sql[i - 1] == 'e')) {
                // E'...' when the E stands alone, not as the end of a word.
                backslashes = i < 2 || !word_char(static_cast<unsigned char>(sql[i - 2]));
            }
            std::size_t j = i + 1;
            while (j < n) {
                if (backslashes && sql[j] == '\\') {
                    j += 2;
                    continue;
                }
                if (sql[j] == c) {
                    // A doubled quote is one quote character within the text and does not close
                    // it.
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            // A backslash as the last byte moves j to n + 1.
            if (j > n) j = n;
            out.text.append(sql.substr(i, j - i));
            i = j;
            first_word = false;
            continue;
        }
        if (c == '$') {
            auto tag_end = dollar_tag_end(sql, i);
            if (tag_end != std::string_view::npos) {
                std::string_view tag = sql.substr(i, tag_end - i);
                // Only the same tag closes the quote, so $$ within $a$...$a$ is plain text.
                // Without a closing tag, everything to the end counts as quoted.
                auto close = sql.find(tag, tag_end);
                std::size_t end = close == std::string_view::npos ? n : close + tag.size();
                out.text.append(sql.substr(i, end - i));
                i = end;
                first_word = false;
                continue;
            }
        }
        if (c == '?') {
            out.text += '$';
            // Each ? gets a number of its own, counted from 1, so values are bound in the order
            // the placeholders stand.
            out.text += std::to_string(++out.parameters);
            ++i;
            first_word = false;
            continue;
        }
        if (word_start_char(static_cast<unsigned char>(c))) {
            std::size_t j = i;
            while (j < n && word_char(static_cast<unsigned char>(sql[j]))) ++j;
            std::string_view word = sql.substr(i, j - i);
            if (first_word) {
                out.changes_schema = is_schema_word(word);
                first_word = false;
            }
            // Whole words are compared, so a name such as like_count is left alone.
            if (iequals(word, "like")) out.text += "ilike";
            else out.text.append(word);
            i = j;
            continue;
        }
        // A parenthesis or digit ends the wait for a first word; blanks do not.
        if (c == '(' || (c >= '0' && c <= '9')) first_word = false;
        out.text += c;
        ++i;
    }
    return out;
}

// The server takes a quoted name letter for letter, so the folding has to happen here: MyTab
// becomes "mytab", which an unquoted MyTab also finds.
std::string quote_name(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    return out + "\"";
}

namespace {

// The server's longest name, in bytes.
constexpr std::size_t kLongestName = 63;

std::string quoted_as_spelled(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// The long aliases by their stand-ins.
struct LongAliases {
    std::mutex mutex;
    std::unordered_map<std::string, std::string> by_stand_in;
};

LongAliases& long_aliases() {
    static LongAliases aliases;
    return aliases;
}

std::string hex64(std::uint64_t value) {
    static const char digits[] = "0123456789abcdef";
    std::string out(16, '0');
    // Filled from the last digit backwards, which keeps leading zeros and a fixed length of 16.
    for (int i = 15; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = digits[value & 15];
    return out;
}

}  // namespace

std::string quote_alias(std::string_view name) {
    // The size is in bytes: 21 Chinese characters of 3 bytes make 63 and still go as spelled.
    if (name.size() <= kLongestName) return quoted_as_spelled(name);
    // FNV-1a; a stand-in already taken by another alias gets a number.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
    LongAliases& aliases = long_aliases();
    std::lock_guard lock(aliases.mutex);
    for (int n = 0;; ++n) {
        std::string stand_in = "~" + hex64(hash) + (n ? "~" + std::to_string(n) : std::string());
        auto [found, added] = aliases.by_stand_in.try_emplace(stand_in, name);
        if (added || found->second == name) return quoted_as_spelled(stand_in);
    }
}

std::string result_column_name(const char* name) {
    // Null becomes empty text, and names without a leading ~ skip the lock.
    if (!name || name[0] != '~') return name ? name : "";
    LongAliases& aliases = long_aliases();
    std::lock_guard lock(aliases.mutex);
    auto found = aliases.by_stand_in.find(name);
    return found != aliases.by_stand_in.end() ? found->second : std::string(name);
}

std::string parameter_text(std::string_view text) { return trim_right(text); }

std::string range_check_name(std::string_view column, int precision, int scale, int position) {
    std::string head = "range:" + std::to_string(precision) + "," + std::to_string(scale) + ":";
    std::string folded = ascii_lower(column);
    // With precision 18 and scale 2 the head "range:18,2:" takes 11 bytes, leaving 52 for the
    // column. A longer column at position 3 gives "range:18,2:#3", which parses back to an empty
    // column.
    if (head.size() + folded.size() <= 63) return head + folded;
    return head + "#" + std::to_string(position);
}

std::optional<RangeCheck> parse_range_check_name(std::string_view name) {
    if (!name.starts_with("range:")) return std::nullopt;
    name.remove_prefix(6);
    auto comma = name.find(',');
    auto colon = name.find(':');
    if (comma == std::string_view::npos || colon == std::string_view::npos || comma > colon) return std::nullopt;
    auto number = [](std::string_view digits) -> std::optional<int> {
        // At most four digits, so stoi can neither fail nor overflow.
        if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        return std::stoi(std::string(digits));
    };
    auto precision = number(name.substr(0, comma));
    auto scale = number(name.substr(comma + 1, colon - comma - 1));
    if (!precision || !scale) return std::nullopt;
    RangeCheck check{std::string(name.substr(colon + 1)), *precision, *scale};
    if (check.column.starts_with("#")) check.column.clear();
    return check;
}

namespace {

// Where a server URI holds a password: the values of its "password="
// parameters and the part after the user in user:password@host, each as
// [begin, end) in the URI's text, in the order they stand.
std::vector<std::pair<std::size_t, std::size_t>> password_spans(const std::string& s) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    auto scheme = s.find("://");
    if (scheme == std::string::npos) return spans;
    auto start = scheme + 3;
    auto at = s.find('@', start);
    auto end = s.find_first_of("/?", start);
    // An @ counts only before the first / or ?, so one inside a query does not mark a user part.
    if (at != std::string::npos && (end == std::string::npos || at < end)) {
        auto colon = s.find(':', start);
        if (colon != std::string::npos && colon < at) spans.emplace_back(colon, at);
    }
    auto query = s.find('?');
    if (query == std::string::npos) return spans;
    for (std::size_t part = query + 1; part <= s.size();) {
        std::size_t next = s.find('&', part);
        if (next == std::string::npos) next = s.size();
        // The span starts one character early, on the ? or &, which is how uri_passwords tells a
        // parameter from the user's password, whose span starts on a colon.
        if (starts_with_ci(std::string_view(s).substr(part, next - part), "password="))
            spans.emplace_back(part - 1, next);
        part = next + 1;
    }
    return spans;
}

}  // namespace

std::string uri_for_display(std::string_view uri) {
    std::string s(uri);
    auto scheme = s.find("://");
    if (scheme == std::string::npos) return s;
    // A password given as a query parameter.
    auto query = s.find('?');
    if (query != std::string::npos) {
        std::string kept;
        for (auto& part : split(s.substr(query + 1), '&')) {
            if (starts_with_ci(part, "password=")) continue;
            if (!kept.empty()) kept += '&';
            kept += part;
        }
        // When no parameter is left, the ? goes too.
        s = kept.empty() ? s.substr(0, query) : s.substr(0, query + 1) + kept;
    }
    // A password in the user part: user:password@host.
    auto start = scheme + 3;
    auto at = s.find('@', start);
    auto end = s.find_first_of("/?", start);
    if (at == std::string::npos || (end != std::string::npos && end < at)) return s;
    auto colon = s.find(':', start);
    // Removes from the colon up to the @, which stays: "u:pw@h:5432" becomes "u@h:5432". Without a
    // password the first colon is the port's, after the @, and nothing is erased.
    if (colon != std::string::npos && colon < at) s.erase(colon, at - colon);
    return s;
}

std::vector<std::string> uri_passwords(std::string_view uri) {
    std::string s(uri);
    std::vector<std::string> passwords;
    for (auto [begin, end] : password_spans(s)) {
        // The ":" before the user's password, the "password=" of a parameter.
        std::string value = s.substr(begin + 1, end - begin - 1);
        if (s[begin] != ':') value = value.substr(std::string_view("password=").size());
        if (!value.empty()) passwords.push_back(value);
    }
    return passwords;
}

}  // namespace morvantis::db::pg
