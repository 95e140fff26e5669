#pragma once
// Engine-neutral description of a table: what the template schema, the backup
// file and table rebuilds agree on. Each engine turns it into its own DDL.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvantis::db {

struct ColumnType {
    enum class Kind { Identity, Integer, Decimal, Text, Date };
    Kind kind = Kind::Text;
    int length = 0;     // Text: maximum length, 0 for unbounded
    int precision = 0;  // Decimal
    int scale = 0;      // Decimal

    static ColumnType identity() { return {Kind::Identity}; }
    static ColumnType integer() { return {Kind::Integer}; }
    static ColumnType decimal(int precision, int scale) { return {Kind::Decimal, 0, precision, scale}; }
    static ColumnType text(int length = 0) { return {Kind::Text, length}; }
    static ColumnType date() { return {Kind::Date}; }
    bool operator==(const ColumnType&) const = default;

    // The neutral spelling: "identity", "integer", "numeric(18,2)",
    // "varchar(50)", "text", "date".
    std::string spelling() const;
    // Reads the neutral spelling and the usual synonyms (int, decimal(p,s),
    // char(n), nvarchar(n), datetime, bit, money, float...).
    static std::optional<ColumnType> parse(std::string_view spelling);
};

struct ColumnDef {
    std::string name;
    ColumnType type;
    bool operator==(const ColumnDef&) const = default;
};

struct TableDef {
    std::string name;
    std::vector<ColumnDef> columns;
    bool operator==(const TableDef&) const = default;
    const ColumnDef* column(std::string_view name) const;
    bool has_identity() const;
};

}  // namespace morvantis::db
