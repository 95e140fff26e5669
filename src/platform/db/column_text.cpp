#include "platform/db/column_text.h"

#include "common/text.h"
#include "platform/db/table_def.h"

namespace morvantis::db {

bool text_fits_column(const ColumnDef& column, std::string_view text) {
    return column.type.length <= 0 || utf8_length(text) <= column.type.length;
}

FieldWriteFailure::FieldWriteFailure(const std::string& caption, const std::string& text)
    : std::runtime_error(kRecordSaveFailedMessage + caption + ":" + trim(text)) {}

}  // namespace morvantis::db
