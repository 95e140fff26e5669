#pragma once
// A text typed for a column as the value the column stores: numbers as exact
// decimals rounded to the column's scale (whole numbers for integer
// columns), dates as "YYYY-MM-DD", an empty text as null for numbers and
// dates; text columns take the text as it is.
#include <string>
#include <string_view>

#include "platform/db/table_def.h"
#include "platform/db/value.h"

namespace morvantis::db {

// Throws DbError(Invalid) with a readable message for a text that is not a
// number or date, DbError(OutOfRange) for a number the column cannot keep
// (see column_range.h); `table` and `column`, when given, name the column in
// the message and the error.
Value column_value_from_text(const ColumnType& type, const std::string& text, std::string_view table = {},
                             std::string_view column = {});

}  // namespace morvantis::db
