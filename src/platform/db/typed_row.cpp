/*
 * Gives stored text as a view without copying; other values are converted into a per-column
 * buffer.
 */
#include "platform/db/typed_row.h"

namespace morvantis::db {

std::string_view ValueRow::text(int column) const {
    const Value& value = row_.at(column);
    if (const std::string* text = value.text_if()) return *text;
    return texts_.at(column) = value.text();
}

}  // namespace morvantis::db
