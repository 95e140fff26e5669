/*
 * Converts between program values and the tab-separated text of PostgreSQL's COPY. On the way out,
 * a value is appended to a caller's string as one field, with separators and line ends left to the
 * caller. On the way in, a received line is cut into fields inside its own buffer, so the results
 * point into that buffer and last no longer than its contents.
 */
#include "platform/db/postgresql/postgresql_copy.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "common/text.h"
#include "platform/db/column_range.h"

namespace morvantis::db::pg {

// Trailing fractional zeros are dropped on a copy of the units to see whether the value is whole:
// 1200 at scale 2 becomes 12 and is written as "12". With 1250 at scale 2 the scale stops at 1, so
// the untouched d is checked and written instead.
void append_decimal(std::string& out, const Decimal& d) {
    __int128 units = d.units();
    int scale = d.scale();
    while (scale > 0 && units % 10 == 0) {
        units /= 10;
        --scale;
    }
    if (scale == 0 && units >= INT64_MIN && units <= INT64_MAX) {
        char text[24];
        auto end = std::to_chars(text, text + sizeof text, static_cast<std::int64_t>(units)).ptr;
        out.append(text, end);
        return;
    }
    check_parameter(d);
    out += d.to_string();
}

namespace {

// Text as a parameter carries it: without trailing blanks, and up to a NUL
// (libpq sends a parameter as a C string).
std::string_view parameter_view(const std::string& text) {
    // Blanks go before the cut at the NUL, so blanks standing just ahead of a NUL are kept.
    std::string_view view(text);
    while (!view.empty() && view.back() == ' ') view.remove_suffix(1);
    if (auto nul = view.find('\0'); nul != std::string_view::npos) view = view.substr(0, nul);
    return view;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void append_copy_field(std::string& out, const Value& value) {
    if (auto* text = value.text_if()) {
        append_tab_escaped(out, parameter_view(*text));
    } else if (auto* n = value.integer_if()) {
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof digits, *n).ptr;
        out.append(digits, end);
    } else if (auto* d = value.decimal_if()) {
        append_decimal(out, *d);
    } else {
        out += "\\N";
    }
}

// The line is modified, and the byte at its end must be writable: the last field's terminator
// lands on the newline, or on line[length] if there is none. An empty line yields one empty field,
// as does a trailing tab.
void split_copy_line(char* line, std::size_t length, std::vector<CopyField>& fields) {
    fields.clear();
    if (length > 0 && line[length - 1] == '\n') --length;
    const char* const end = line + length;
    const char* in = line;
    for (;;) {
        char* const start = const_cast<char*>(in);
        // An escaped tab is a backslash and a letter: the first tab ends the field.
        auto* tab = static_cast<const char*>(std::memchr(in, '\t', static_cast<std::size_t>(end - in)));
        char* const stop = const_cast<char*>(tab ? tab : end);
        if (!std::memchr(start, '\\', static_cast<std::size_t>(stop - start))) {
            // Nothing escaped: the field is its own text, where it stands.
            *stop = '\0';
            fields.push_back(CopyField{start, static_cast<std::size_t>(stop - start)});
            if (!tab) return;
            in = stop + 1;
            continue;
        }
        // Unescaped text is never longer than its escaped form: written over it.
        char* out = start;
        bool escaped = false;
        while (in < end && *in != '\t') {
            // A lone backslash at the end of the line has nothing to escape and is kept as text.
            if (*in != '\\' || in + 1 >= end) {
                *out++ = *in++;
                continue;
            }
            escaped = true;
            const char c = in[1];
            in += 2;
            switch (c) {
            case 'b': *out++ = '\b'; break;
            case 'f': *out++ = '\f'; break;
            case 'n': *out++ = '\n'; break;
            case 'r': *out++ = '\r'; break;
            case 't': *out++ = '\t'; break;
            case 'v': *out++ = '\v'; break;
            case 'x':
                if (in < end && hex_digit(*in) >= 0) {
                    int value = hex_digit(*in++);
                    // One or two hex digits are taken: \x41 gives 65, 'A'.
                    if (in < end && hex_digit(*in) >= 0) value = value * 16 + hex_digit(*in++);
                    *out++ = static_cast<char>(value);
                } else {
                    *out++ = 'x';
                }
                break;
            default:
                if (c >= '0' && c <= '7') {
                    int value = c - '0';
                    // Up to three octal digits in all: \101 gives 8 * 8 + 1 = 65.
                    for (int k = 0; k < 2 && in < end && *in >= '0' && *in <= '7'; ++k) value = value * 8 + (*in++ - '0');
                    *out++ = static_cast<char>(value);
                } else {
                    *out++ = c;
                }
            }
        }
        // Settled before the terminator is written; in rests on a tab or at the end.
        const bool last = in >= end;
        const std::size_t size = static_cast<std::size_t>(out - start);
        // "\N" as the whole field, as it was written, is null.
        const bool null = escaped && size == 1 && *start == 'N' && in - start == 2;
        *out = '\0';
        // The two-byte source length tells \N from \x4E, which also decodes to a single N but is
        // text.
        fields.push_back(null ? CopyField{} : CopyField{start, size});
        if (last) return;
        ++in;  // the tab
    }
}

}  // namespace morvantis::db::pg
