#pragma once
// A text typed for a column as the value the column stores: numbers as exact
// decimals rounded to the column's scale (whole numbers for integer
// columns), dates as "YYYY-MM-DD", an empty text as null for numbers and
// dates; text columns take the text as it is.
#include <string>

#include "platform/db/table_def.h"
#include "platform/db/value.h"

namespace morvantis::db {

// Throws DbError(Invalid) with a readable message for a text that does not fit.
Value column_value_from_text(const ColumnType& type, const std::string& text);

}  // namespace morvantis::db
