/*
 * Maps column types to and from their neutral spelling, looks up columns, and settles the name an
 * index is made under. Parsing folds many engine spellings into five kinds, so spelling() of a
 * parsed type may differ from the text read: "bigint" comes back as "integer". An index keeps its
 * given name when that is portable; otherwise derived_name builds one from nothing but the table
 * and column names.
 */
#include "platform/db/table_def.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "common/text.h"
#include "platform/db/schema_name.h"

namespace morvantis::db {

std::string ColumnType::spelling() const {
    switch (kind) {
    case Kind::Identity: return "identity";
    case Kind::Integer: return "integer";
    case Kind::Decimal: return "numeric(" + std::to_string(precision) + "," + std::to_string(scale) + ")";
    case Kind::Text: return length > 0 ? "varchar(" + std::to_string(length) + ")" : "text";
    case Kind::Date: return "date";
    }
    return "text";
}

std::optional<ColumnType> ColumnType::parse(std::string_view spelling) {
    std::string s = ascii_lower(trim(spelling));
    std::string base = s;
    std::vector<int> args;
    auto open = s.find('(');
    if (open != std::string::npos) {
        auto close = s.find(')', open);
        if (close == std::string::npos) return std::nullopt;
        base = trim(s.substr(0, open));
        for (auto& part : split(s.substr(open + 1, close - open - 1), ',')) {
            std::string p = trim(part);
            // Digits only, so a sign, an inner space or an empty argument rejects the whole
            // spelling; from_chars alone would take a leading minus.
            if (p.empty() || p.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
            // A length or precision beyond an int is no type at all.
            int number = 0;
            if (std::from_chars(p.data(), p.data() + p.size(), number).ec != std::errc()) return std::nullopt;
            args.push_back(number);
        }
    }
    // Missing arguments take the fallback: "decimal(10)" becomes precision 10, scale 0, and a bare
    // "varchar" gets length 0, which is unbounded.
    auto arg = [&](std::size_t i, int fallback) { return i < args.size() ? args[i] : fallback; };
    if (base == "identity") return identity();
    if (base == "integer" || base == "int" || base == "bigint" || base == "smallint" || base == "tinyint" ||
        base == "bit" || base == "boolean")
        return integer();
    if (base == "numeric" || base == "decimal") return decimal(arg(0, 18), arg(1, 0));
    if (base == "money") return decimal(19, 4);
    if (base == "float" || base == "real" || base == "double") return decimal(28, 6);
    if (base == "varchar" || base == "nvarchar" || base == "char" || base == "nchar" || base == "citext" ||
        base == "character varying")
        return text(arg(0, 0));
    if (base == "text" || base == "ntext") return text(0);
    if (base == "date" || base == "datetime" || base == "datetext" || base == "smalldatetime") return date();
    return std::nullopt;
}

const ColumnDef* TableDef::column(std::string_view wanted) const {
    // The result points into columns, so adding or removing columns can leave it dangling.
    for (auto& c : columns)
        if (iequals(c.name, wanted)) return &c;
    return nullptr;
}

namespace {

bool portable_name(std::string_view name) { return is_plain_identifier(name) && name.size() <= kLongestServerName; }

}  // namespace

std::string IndexDef::name_on(std::string_view table) const {
    if (portable_name(name)) return ascii_lower(name);
    return derived_name(table, columns);
}

std::string IndexDef::derived_name(std::string_view table, const std::vector<std::string>& columns) {
    std::string whole = "ix_" + ascii_lower(table);
    for (auto& c : columns) whole += "_" + ascii_lower(c);
    bool plain = is_plain_identifier(table);
    for (auto& c : columns) plain = plain && is_plain_identifier(c);
    if (plain && whole.size() <= kLongestServerName) return whole;
    // FNV-1a: the same text gives the same name on every machine.
    std::uint32_t hash = 2166136261u;
    // Hashed over the whole text before it is cut and its characters replaced, so names that share
    // a head still get different tails, barring a collision.
    for (unsigned char c : whole) hash = (hash ^ c) * 16777619u;
    std::string head;
    for (char c : whole) {
        // Nine bytes are kept for the tail, an underscore and eight hex digits, so head and tail
        // together never pass the limit.
        if (head.size() == kLongestServerName - 9) break;
        bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        // Replacement goes byte by byte: a three-byte UTF-8 character becomes three underscores.
        head += keep ? c : '_';
    }
    char tail[10];
    std::snprintf(tail, sizeof tail, "_%08x", hash);
    return head + tail;
}

bool TableDef::has_identity() const {
    for (auto& c : columns)
        if (c.type.kind == ColumnType::Kind::Identity) return true;
    return false;
}

}  // namespace morvantis::db
