#pragma once
// Whether a text fits the text column it is written to, and the refusal of a
// field whose text cannot be stored. The one length check and the one
// message of every write of typed texts: the add and modify windows' writes
// and the services that refuse a typed text before they write; the backup
// file holds its texts to the same length.
#include <stdexcept>
#include <string>
#include <string_view>

namespace morvantis::db {

struct ColumnDef;
struct ColumnType;

inline constexpr const char* kRecordSaveFailedMessage = "保存失败,请确认数据的正确性和数据的长度:";

// No more characters than the column's length (a column without one takes
// any).
bool text_fits_column(const ColumnDef& column, std::string_view text);
bool text_fits_column(const ColumnType& type, std::string_view text);

// A field whose text cannot be stored: the message names the field.
class FieldWriteFailure : public std::runtime_error {
public:
    FieldWriteFailure(const std::string& caption, const std::string& text);
};

}  // namespace morvantis::db
