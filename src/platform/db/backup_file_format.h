#pragma once
// What the backup file's writer and its reader share about its lines
// (backup_file.h describes the file): the headers, how a column name is
// spelled, how a field is escaped, and what a field of each column type may
// hold. The writer checks every value by these rules before it writes it,
// and the reader checks every field by them again, so a file the writer
// finishes is one the reader takes, on either engine.
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/table_def.h"
#include "platform/db/value.h"

namespace morvantis::db::backup_format {

// Version 1 has no INDEX lines; version 2 adds them; version 3 adds column
// names in double quotes. A file without a quoted name is written as
// version 2, which every build since indexes were kept reads.
inline constexpr std::string_view kHeaderWithoutIndexes = "MORVANTIS BACKUP 1";
inline constexpr std::string_view kHeaderPlainNames = "MORVANTIS BACKUP 2";
inline constexpr std::string_view kHeaderQuotedNames = "MORVANTIS BACKUP 3";

// Whether a column name must be written in double quotes: it is empty, holds
// a blank or a comma (the INDEX lines' separators), or begins with a double
// quote. Any other name is written bare, as version 2 has it.
bool name_needs_quotes(std::string_view name);
// Whether any line can hold the name: no control character (a tab, a line
// break, a NUL...) in it.
bool name_can_be_written(std::string_view name);
// The name as a COLUMN or INDEX line spells it: bare, or "in quotes" with
// inner quotes doubled. Only for a name name_can_be_written.
std::string spelled_name(std::string_view name);
// Reads one name spelled so from the front of `text` (with `quotes`, a name
// that begins with a double quote is a quoted one), up to the first of
// `stops` or the end when bare; `text` then begins after it. nullopt when a
// quoted name does not end or is followed by something else than a stop.
std::optional<std::string> read_spelled_name(std::string_view& text, bool quotes, std::string_view stops);

// A field's text: backslash, tab, line feed and carriage return escaped as
// \\ \t \n \r (append_tab_escaped); a null is \N.
inline constexpr std::string_view kNullField = "\\N";
std::string unescaped(std::string_view field);

// Why neither engine could make a column of `type`, or an empty text: a
// decimal's precision is 1 to 1000 and its scale at most 1000, the server's
// bounds, which the embedded engine would take.
std::string type_problem(const ColumnType& type);

// The value a field of a column of `type` holds, or why it cannot be:
// numbers plain ("-12.50"), whole for integer columns and within 64 bits,
// within what a decimal column keeps (rounded to its scale, column_range.h);
// dates "YYYY-MM-DD" and real dates; texts valid UTF-8 without NUL and no
// longer than the column's length (column_text.h); no null in the identity
// column.
struct FieldValue {
    Value value;
    std::string problem;  // empty when the field is good
};
FieldValue field_value(std::string_view field, const ColumnType& type);

// Appends the field text of `value` for a column of `type`, as field_value
// reads it back; returns why the value cannot be written (nothing appended)
// or an empty text.
std::string append_field(std::string& out, const Value& value, const ColumnType& type);

// Whether `text` is valid UTF-8 without a NUL.
bool is_clean_text(std::string_view text);

// A name as a message shows it, in quotes: a byte that is no part of valid
// UTF-8, or a control character, as \xHH.
std::string shown_name(std::string_view name);

}  // namespace morvantis::db::backup_format
