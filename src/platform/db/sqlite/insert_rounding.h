#pragma once
// The embedded engine rounds and checks the decimals of an insert in the
// statement itself: "insert into T (a, b) values (?, ?)" is prepared as
// "insert into T (a, b) values (fit_decimal(?, 15, 2, 'T', 'a'), ?)" for a
// numeric(20,2) column a. A trigger per row would do the same for any
// insert, but costs a statement journal per inserted row: as much again as
// the insert itself. Updates keep their trigger (see SqliteConnection); a
// plain update of bound values has them rounded as they are bound too.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/table_def.h"

namespace morvantis::db::sqlite {

// A column's type by table and column name (letter case ignored); nullopt
// for a column that is not a decimal.
using DecimalTypeOf = std::function<std::optional<ColumnType>(const std::string& table, const std::string& column)>;

// The statement with every value written to a decimal column wrapped in
// fit_decimal; nullopt when the text is not a plain "insert into T (columns)
// values (...), (...)" (optionally followed by more clauses) or writes no
// decimal column.
std::optional<std::string> round_insert_values(std::string_view sql, const DecimalTypeOf& type_of);

// A parameter bound straight into a decimal column: its number (0 for the
// first "?") and the column.
struct DecimalParameter {
    int index = 0;
    ColumnType type;
    std::string table;
    std::string column;
};

// For a plain insert whose every value written to a decimal column is a
// bare "?" (and whose parameters are all bare "?", numbered in order): the
// parameters that are, so the connection rounds and checks them as it binds
// them, as fit_decimal would in the statement, and the statement runs as
// written. nullopt for any other text, which round_insert_values wraps.
std::optional<std::vector<DecimalParameter>> decimal_parameters(std::string_view sql, const DecimalTypeOf& type_of);

// The same for a plain update "update T set a = ?, b = ? [where ...]" whose
// every assigned value is a bare "?" (and whose parameters are all bare "?"):
// the parameters bound into decimal columns, each rounded and checked as it
// is bound, so that the column's rounding trigger finds nothing left to do.
// nullopt for any other text, or when no decimal column is assigned.
std::optional<std::vector<DecimalParameter>> update_decimal_parameters(std::string_view sql,
                                                                       const DecimalTypeOf& type_of);

// A text as an SQL string literal.
std::string sql_text_literal(std::string_view text);

}  // namespace morvantis::db::sqlite
