/*
 * Measures the text with utf8_length, not in bytes; a length of zero or less sets no limit.
 */
#include "forms/column_text.h"

#include "common/text.h"
#include "platform/db/table_def.h"

namespace morvantis::forms {

bool text_fits_column(const db::ColumnDef& column, std::string_view text) {
    return column.type.length <= 0 || utf8_length(text) <= column.type.length;
}

}  // namespace morvantis::forms
