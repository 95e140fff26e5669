#pragma once
// The text form of the server's bulk copy ("copy ... from stdin", "copy
// (select ...) to stdout"), without a server: a line a row, its fields
// separated by tabs, "\N" for null, and in a field backslash, tab, line feed
// and carriage return escaped as \\ \t \n \r. The server writes \b \f \v
// for those control characters too, and takes octal (\123) and hex (\x5c)
// escapes; any other escaped character stands for itself.
//
// A value goes into a copy line as it would go as a bound parameter
// (postgresql_sql.h): text right-trimmed of blanks, numbers in plain
// notation, a decimal only when it is exact on both engines
// (column_range.h), so that a row loaded by copy is stored exactly as the
// same row inserted.
#include <string>
#include <string_view>
#include <vector>

#include "common/decimal.h"
#include "platform/db/value.h"

namespace morvantis::db::pg {

// A decimal as its parameter text: a whole number without a point, any
// other with exactly its scale's digits after the point ("1.50"); throws
// DbError(OutOfRange) for one that is not exact on both engines.
void append_decimal(std::string& out, const Decimal& d);

// Appends `value` as one field of a copy line (no separator).
void append_copy_field(std::string& out, const Value& value);

// One field of a copy line read by split_copy_line: its unescaped text
// (ended by a NUL written into the line) or null.
struct CopyField {
    const char* text = nullptr;  // null for "\N"
    std::size_t length = 0;
};

// Splits `line` (`length` bytes, with or without its line feed, followed by
// one more byte it may write: the NUL the client library ends a copied row
// with) into its fields, unescaping them in place: the line's bytes are
// overwritten, and the fields point into it.
void split_copy_line(char* line, std::size_t length, std::vector<CopyField>& fields);

}  // namespace morvantis::db::pg
