/*
 * Turns column values into the text of a backup line and back, and puts into words why a name, a
 * type or a value cannot pass. append_field checks, rounds and escapes a value on its way out;
 * field_value unescapes, checks and rounds a field on its way in, both through the same helpers,
 * so that their limits stay alike. A problem is returned as a string, empty on success. No state
 * outlives a call: append_field grows the caller's string, and read_spelled_name moves the
 * caller's view forward.
 */
#include "platform/db/backup_file_format.h"

#include <algorithm>
#include <cstdio>

#include "common/date_text.h"
#include "common/text.h"
#include "platform/db/column_range.h"
#include "platform/db/column_text.h"

namespace morvantis::db::backup_format {
namespace {

// The field as a problem shows it: its start, in quotes.
std::string shown_field(std::string_view field) {
    // Bytes, not characters. In a long run of three-byte characters byte 40 lies inside the
    // fourteenth, so the cut moves back to 39 and thirteen are shown.
    constexpr std::size_t kShown = 40;
    std::size_t end = std::min(field.size(), kShown);
    // Never cut a character of several bytes in two.
    while (end > 0 && end < field.size() && (static_cast<unsigned char>(field[end]) & 0xc0) == 0x80) --end;
    std::string shown;
    for (std::size_t i = 0; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(field[i]);
        shown += c < 0x20 || c == 0x7f ? '?' : field[i];
    }
    return "“" + shown + (end < field.size() ? "…" : "") + "”";
}

// "YYYY-MM-DD" of a real day, as format_date spells it.
bool is_date_text(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return false;
    return parse_date(text).has_value();
}

std::string number_problem(const Decimal& number, const ColumnType& type, std::string_view field) {
    if (!fits_column(number, type))
        return shown_field(field) + "超出该列能保存的范围(绝对值最大" + column_limit(type).to_string() + ")";
    return {};
}

std::string text_problem(std::string_view text, const ColumnType& type) {
    // The encoding comes before the length, since counting characters has a meaning only in valid
    // UTF-8.
    if (!is_clean_text(text)) return shown_field(text) + "含有NUL字符或无效的UTF-8编码";
    if (!text_fits_column(type, text))
        return shown_field(text) + "有" + std::to_string(utf8_length(text)) + "个字符, 超出该列的长度(最多" +
               std::to_string(type.length) + "个字符)";
    return {};
}

}  // namespace

bool name_needs_quotes(std::string_view name) {
    // A quote further inside, as in a"b, needs nothing: read_spelled_name looks for an opening
    // quote at the front alone.
    return name.empty() || name.front() == '"' || name.find_first_of(" ,") != std::string_view::npos;
}

bool name_can_be_written(std::string_view name) {
    // The cast matters where char is signed: bytes of UTF-8 from 0x80 up would be negative there
    // and pass for control characters.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

std::string spelled_name(std::string_view name) {
    if (!name_needs_quotes(name)) return std::string(name);
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::optional<std::string> read_spelled_name(std::string_view& text, bool quotes, std::string_view stops) {
    if (!quotes || text.empty() || text.front() != '"') {
        // Without a stop find_first_of gives npos, the largest size, and min makes that the whole
        // text. The name may come out empty here; the callers judge that.
        const std::size_t end = std::min(text.find_first_of(stops), text.size());
        std::string name(text.substr(0, end));
        text.remove_prefix(end);
        return name;
    }
    std::string name;
    std::size_t i = 1;
    for (;; ++i) {
        if (i >= text.size()) return std::nullopt;
        if (text[i] != '"') {
            name += text[i];
            continue;
        }
        // A doubled quote stands for one, and both are passed over; a single one ends the name.
        if (i + 1 < text.size() && text[i + 1] == '"') {
            name += '"';
            ++i;
            continue;
        }
        break;
    }
    // i is at the closing quote. From "a ""b""",c the name is a "b" and `text` is left at the
    // comma, since the stop itself is the caller's to remove.
    text.remove_prefix(i + 1);
    if (!text.empty() && stops.find(text.front()) == std::string_view::npos) return std::nullopt;
    return name;
}

std::string unescaped(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        char c = field[i];
        if (c != '\\' || i + 1 >= field.size()) {
            out += c;
            continue;
        }
        char n = field[++i];
        // A character without a meaning of its own stands for itself, which is also how two
        // backslashes give one.
        out += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    }
    return out;
}

namespace {

// The bytes of the valid UTF-8 character at `i` of `text` (not NUL), or 0.
std::size_t character_at(std::string_view text, std::size_t i) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    // `i` must lie within the text: the byte is read without a test.
    const unsigned char c = s[i];
    if (c == 0) return 0;
    if (c < 0x80) return 1;
    int extra = 0;
    char32_t point = 0;
    // The least code point that needs this many bytes. C0 80 would decode to 0, below 0x80, and is
    // refused as overlong.
    char32_t least = 0;
    if ((c & 0xe0) == 0xc0) {
        extra = 1, point = c & 0x1f, least = 0x80;
    } else if ((c & 0xf0) == 0xe0) {
        extra = 2, point = c & 0x0f, least = 0x800;
    } else if ((c & 0xf8) == 0xf0) {
        extra = 3, point = c & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (i + static_cast<std::size_t>(extra) >= n) return 0;
    for (int k = 1; k <= extra; ++k) {
        if ((s[i + k] & 0xc0) != 0x80) return 0;
        point = (point << 6) | (s[i + k] & 0x3f);
    }
    // Overlong forms, UTF-16 surrogates and what lies beyond Unicode.
    if (point < least || (point >= 0xd800 && point <= 0xdfff) || point > 0x10ffff) return 0;
    return static_cast<std::size_t>(extra) + 1;
}

}  // namespace

bool is_clean_text(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c != 0 && c < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = character_at(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string shown_name(std::string_view name) {
    std::string shown = "“";
    for (std::size_t i = 0; i < name.size();) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const std::size_t length = character_at(name, i);
        if (length == 0 || c < 0x20 || c == 0x7f) {
            // Four characters and the end mark fit; a tab becomes \x09. One byte is passed at a
            // time, so that reading starts afresh right after a bad one.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
            ++i;
            continue;
        }
        shown += name.substr(i, length);
        i += length;
    }
    return shown + "”";
}

std::string type_problem(const ColumnType& type) {
    if (type.kind == ColumnType::Kind::Decimal && (type.precision < 1 || type.precision > 1000 || type.scale > 1000))
        return "数值列的精度应在1到1000之间, 小数位数不超过1000";
    return {};
}

FieldValue field_value(std::string_view field, const ColumnType& type) {
    // Compared before unescaping, which would turn \N into N. A text that really reads \N has its
    // backslash doubled in the file and so differs from a null.
    if (field == kNullField) {
        if (type.kind == ColumnType::Kind::Identity) return {Value(), "标识列ID不能为空"};
        return {Value(), {}};
    }
    std::string text = unescaped(field);
    switch (type.kind) {
    case ColumnType::Kind::Identity:
    case ColumnType::Kind::Integer: {
        auto number = is_plain_number(text) ? Decimal::parse(text) : std::nullopt;
        if (!number) return {Value(), shown_field(text) + "不是数字"};
        auto whole = number->to_int64();
        if (!whole) return {Value(), shown_field(text) + "不是整数或超出整数的范围"};
        return {Value(*whole), {}};
    }
    case ColumnType::Kind::Decimal: {
        auto number = is_plain_number(text) ? Decimal::parse(text) : std::nullopt;
        if (!number) return {Value(), shown_field(text) + "不是数字"};
        if (auto problem = number_problem(*number, type, text); !problem.empty()) return {Value(), problem};
        return {Value(number->rounded(kept_scale(type))), {}};
    }
    case ColumnType::Kind::Date:
        if (!is_date_text(text)) return {Value(), shown_field(text) + "不是日期(YYYY-MM-DD)"};
        return {Value(std::move(text)), {}};
    case ColumnType::Kind::Text:
        if (auto problem = text_problem(text, type); !problem.empty()) return {Value(), problem};
        return {Value(std::move(text)), {}};
    }
    return {Value(std::move(text)), {}};
}

// Each case ends its checks before it touches `out`, so a refused value leaves the caller's line
// as it was.
std::string append_field(std::string& out, const Value& value, const ColumnType& type) {
    if (value.is_null()) {
        if (type.kind == ColumnType::Kind::Identity) return "标识列ID不能为空";
        out += kNullField;
        return {};
    }
    switch (type.kind) {
    case ColumnType::Kind::Identity:
    case ColumnType::Kind::Integer: {
        // A text is refused even when it spells a whole number; a decimal column below does take a
        // text that is a plain number.
        auto whole = value.is_text() ? std::nullopt : value.integer();
        if (!whole) return shown_field(value.text()) + (value.is_number() ? "不是整数或超出整数的范围" : "不是数字");
        out += std::to_string(*whole);
        return {};
    }
    case ColumnType::Kind::Decimal: {
        std::optional<Decimal> number;
        if (!value.is_text() || is_plain_number(*value.text_if())) number = value.decimal();
        if (!number) return shown_field(value.text()) + "不是数字";
        // The value's text only for the message: most fields fit.
        const Decimal kept = number->rounded(kept_scale(type));
        if (!fits_column(kept, type)) return number_problem(*number, type, value.text());
        out += kept.to_string();
        return {};
    }
    case ColumnType::Kind::Date:
    case ColumnType::Kind::Text: {
        // A text value is read where it is; another spelled once.
        std::string spelled;
        const std::string* held = value.text_if();
        // `spelled` is declared outside this statement because `held` goes on pointing into it.
        if (!held) held = &(spelled = value.text());
        if (type.kind == ColumnType::Kind::Date) {
            if (!is_date_text(*held)) return shown_field(*held) + "不是日期(YYYY-MM-DD)";
            out += *held;
            return {};
        }
        if (auto problem = text_problem(*held, type); !problem.empty()) return problem;
        // A date is digits and dashes and goes out as it is; a text may hold a tab or a line
        // break, which would split the field or the line.
        append_tab_escaped(out, *held);
        return {};
    }
    }
    return {};
}

}  // namespace morvantis::db::backup_format
