#pragma once
// Whether a text fits the text column it is written to: no more characters
// than the column's length (a column without one takes any). The one length
// check of the add and modify windows' writes, which refuse a longer text
// with FieldWriteFailure (add_modify.h), and of the services that refuse a
// typed text the same way before they write.
#include <string_view>

namespace morvantis::db {
struct ColumnDef;
}

namespace morvantis::forms {

bool text_fits_column(const db::ColumnDef& column, std::string_view text);

}  // namespace morvantis::forms
