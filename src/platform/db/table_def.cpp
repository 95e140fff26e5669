#include "platform/db/table_def.h"

#include <cstdio>

#include "common/text.h"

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
            if (p.empty() || p.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
            args.push_back(std::stoi(p));
        }
    }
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
    for (auto& c : columns)
        if (iequals(c.name, wanted)) return &c;
    return nullptr;
}

bool TableDef::has_identity() const {
    for (auto& c : columns)
        if (c.type.kind == ColumnType::Kind::Identity) return true;
    return false;
}

}  // namespace morvantis::db
