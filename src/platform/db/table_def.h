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

// An index of a table: what lookups by those columns need. Index names share
// one namespace with the tables of a database, so a name either comes with
// the index or is derived from its table and columns.
struct IndexDef {
    std::string name;  // empty: derived, see name_on
    std::vector<std::string> columns;
    bool unique = false;
    bool operator==(const IndexDef&) const = default;

    // The name the index is made under on `table`, the same on both engines:
    // its own name folded to lower case when that is a plain name of at most
    // 63 bytes (PostgreSQL cuts longer ones), otherwise the derived one.
    std::string name_on(std::string_view table) const;
    // "ix_<table>_<column>_<column>" in lower case; where the table or a
    // column is not a plain name, or the result is too long, its head with a
    // hash of the whole.
    static std::string derived_name(std::string_view table, const std::vector<std::string>& columns);
};

struct TableDef {
    std::string name;
    std::vector<ColumnDef> columns;
    std::vector<IndexDef> indexes{};  // by name, as the catalogue lists them
    bool operator==(const TableDef&) const = default;
    const ColumnDef* column(std::string_view name) const;
    bool has_identity() const;
};

}  // namespace morvantis::db
