#include "platform/db/column_text.h"

#include "common/text.h"
#include "platform/db/table_def.h"

namespace morvantis::db {

bool text_fits_column(const ColumnDef& column, std::string_view text) { return text_fits_column(column.type, text); }

bool text_fits_column(const ColumnType& type, std::string_view text) {
    // A character is one byte or more: a text no longer in bytes fits.
    return type.length <= 0 || text.size() <= static_cast<std::size_t>(type.length) ||
           utf8_length(text) <= type.length;
}

FieldWriteFailure::FieldWriteFailure(const std::string& caption, const std::string& text)
    : std::runtime_error(kRecordSaveFailedMessage + caption + ":" + trim(text)) {}

}  // namespace morvantis::db
