/*
 * Works on text byte by byte, without a locale or any state between calls. Letter case is folded
 * for ASCII only, so the bytes of other UTF-8 characters pass through unchanged and have to match
 * exactly in comparisons.
 */
#include "common/text.h"

namespace morvantis {
namespace {
bool is_blank(char c) { return c == ' ' || c == '\t'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
}  // namespace

// The view points into the caller's text and must not outlive it; a text of blanks alone gives an
// empty view.
std::string_view trimmed_view(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string trim(std::string_view text) { return std::string(trimmed_view(text)); }

// Takes off spaces only; a tab at the end stays, unlike in trim.
std::string trim_right(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lower(c);
    return out;
}

std::string ascii_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = upper(c);
    return out;
}

void append_tab_escaped(std::string& out, std::string_view text) {
    // Runs of plain characters go in whole, each escaped one after them.
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // '\0' stands for "nothing to escape", so a NUL byte in the text is copied like a plain
        // character.
        const char escaped = c == '\\' ? '\\' : c == '\t' ? 't' : c == '\n' ? 'n' : c == '\r' ? 'r' : '\0';
        if (!escaped) continue;
        // For a, tab, b the tab at index 1 appends "a" and then \t, and sets `plain` to 2; the
        // append after the loop adds "b".
        out.append(text.data() + plain, i - plain);
        out += '\\';
        out += escaped;
        plain = i + 1;
    }
    out.append(text.data() + plain, text.size() - plain);
}

int utf8_length(std::string_view text) {
    int count = 0;
    // Continuation bytes have the form 10xxxxxx and are left out: a three-byte character followed
    // by "a" is 4 bytes and counts 2.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// "Ab  " equals "aB", but a leading space or a trailing tab still makes a difference.
bool database_text_equal(std::string_view a, std::string_view b) {
    while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
    while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
    return iequals(a, b);
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        auto pos = text.find(separator, start);
        if (pos == std::string_view::npos) {
            // What follows the last separator is a part even when empty: "a,,b" gives three parts,
            // "a," two, and an empty text one empty part.
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, pos - start));
        start = pos + 1;
    }
}

bool starts_with_ci(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && iequals(text.substr(0, prefix.size()), prefix);
}

bool is_plain_number(std::string_view text) {
    std::size_t k = 0;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    int digits = 0;
    bool point = false;
    for (; k < text.size(); ++k) {
        char c = text[k];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    // A lone sign, a lone point and an empty text get this far without a digit; "5." and ".5"
    // pass.
    return digits > 0;
}

bool is_plain_identifier(std::string_view text) {
    if (text.empty()) return false;
    if (text.front() >= '0' && text.front() <= '9') return false;
    for (char c : text) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace morvantis
