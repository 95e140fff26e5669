#pragma once
// The names of the codes typed into a document's lines and stored without
// their lookup (the key cell left before the lookup ran, a line written by
// another path): a line whose key column (the first of the kind's line
// layout) holds a code while the column after it, the code's name, is empty
// takes the record the key's lookup finds for that exact code, as Enter in
// the key cell would copy it: the record's further columns, by position,
// into the line's text columns that are empty (trimmed, ASCII letters in
// upper case, as the fill writes them); a column the line holds keeps it,
// and a number or a date column is left alone. The lookup is the key row's
// `xzfieldname`, a select ending in a where clause, to which
// " and <code_column> in (...)" is appended with the codes bound. A code the
// lookup does not find leaves its lines as they are.
//
// One read of the lines and one lookup for the document, one update for
// each code found; inside the caller's transaction.
#include <string>
#include <string_view>

namespace morvantis::db {
class Connection;
}
namespace morvantis::kinds {
struct DocumentKind;
}

namespace morvantis::forms {

// `code_column` is the lookup table's column the codes are found by (a
// plain name fixed by the family, as its Enter looks the code up: "ccode"
// for an account, "xh" for goods). Throws db::DbError when the database
// refuses a statement.
void name_lines_from_codes(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number,
                           std::string_view code_column);

}  // namespace morvantis::forms
