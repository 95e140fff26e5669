#pragma once
// What a decimal column keeps, the same on both engines.
//
// A numeric(p,s) column keeps a value rounded half away from zero to s
// places whose digits, counted at that scale, number at most
// kept_digits(p) = min(p, 15). Fifteen is what a binary double keeps of any
// decimal exactly, and the embedded engine stores every non-whole decimal as
// a double; the server engine is held to the same bound, so a figure that
// one engine takes the other takes too. numeric(20,2) thus holds at most
// ±9999999999999.99, numeric(20,4) ±99999999999.9999 and numeric(20,6)
// ±999999999.999999.
//
// A number bound as a parameter must itself be exact on both engines: a
// whole number within 64 bits, or a decimal of at most 15 significant digits
// (callers round amounts to their places before writing them). Binding any
// other throws DbError(OutOfRange) on both engines.
//
// Every write is checked: column_value_from_text checks the typed text; the
// engines check what any statement stores (the embedded engine's per-table
// triggers, the server engine's per-column check constraints) and refuse
// with DbError(OutOfRange) naming the table and column, the statement
// leaving nothing changed.
#include <string>
#include <string_view>

#include "common/decimal.h"
#include "platform/db/table_def.h"
#include "platform/db/value.h"

namespace morvantis::db {

// The significant decimal digits a binary double keeps exactly.
constexpr int kExactDigits = 15;

// The digits a decimal column keeps: min(precision, 15).
int kept_digits(const ColumnType& type);
// The places a decimal column keeps: its scale, within what Decimal holds.
int kept_scale(const ColumnType& type);
// True when `value`, rounded to the column's scale, fits the column.
bool fits_column(const Decimal& value, const ColumnType& type);
// The largest value the column keeps ("9999999999999.99" for numeric(20,2)).
Decimal column_limit(const ColumnType& type);
// The value rounded to the column's scale; throws DbError(OutOfRange) with
// `table` and `column` (either may be empty) when it does not fit.
Decimal fit_to_column(const Decimal& value, const ColumnType& type, std::string_view table = {},
                      std::string_view column = {});
// Throws DbError(OutOfRange) for a parameter that is not exact on both
// engines (see above), naming `table` and `column` when given.
void check_parameter(const Decimal& value, std::string_view table = {}, std::string_view column = {});
// The same for a value written to a named column (anything but a decimal passes).
void check_column_parameter(const Value& value, std::string_view table, std::string_view column);

// The operator's message for a value that does not fit: names the column
// when it is known, the limit, and the value when it is given.
std::string out_of_range_message(std::string_view table, std::string_view column, const Decimal& limit,
                                 std::string_view value = {});

}  // namespace morvantis::db
