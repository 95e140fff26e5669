#pragma once
// The single-record form: the one row of a table (the company data) edited
// field by field, with captions from `gridoption`. Box k belongs to the k-th
// shown row in `xh` order, both when the form is filled and when it is saved.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"

namespace morvantis::forms {

struct SingleRecordField {
    std::string caption;
    std::string column;  // as the catalogue spells it
    db::ColumnType type;
};

struct SingleRecordLayout {
    std::string table;  // as the catalogue spells it
    std::vector<SingleRecordField> fields;
};

// The shown rows of `table`, each checked to be a column of the table.
// Throws metadata::MetadataError when the table, its shown rows or a column is missing.
SingleRecordLayout single_record_layout(db::Connection& connection, std::string_view table);

// The form's height in twips for `shown_rows` fields: (n div 2) x 370 + 1200;
// nullopt (the height stays) when there are more rows than labels.
std::optional<int> single_record_form_height(int shown_rows, int label_count);

// The saved message texts.
inline constexpr const char* kSingleRecordSaved = "保存成功!";
inline constexpr const char* kSingleRecordSaveFailed = "保存失败,请确认数据的正确性和数据的长度";

// Writes the boxes' trimmed texts (texts[k] for field k) into the table's
// one row with one statement (the row is inserted when the table has none).
// Every value is checked against its field first: a text longer than its
// column, a number or a date that does not read as one throws metadata::MetadataError
// naming the field, and nothing is written.
void save_single_record(db::Connection& connection, const SingleRecordLayout& layout,
                        const std::vector<std::string>& texts);

// The blanking's texts.
inline constexpr const char* kSingleRecordBlankQuestion = "确实要删除吗?";
inline constexpr const char* kSingleRecordBlanked = "删除成功!";
inline constexpr const char* kSingleRecordBlankFailed = "删除失败,请确认数据的正确性和数据的长度";

// Blanks the table's one row field by field of the layout (the shown
// fields, those the boxes pair with): one blank in a text field, null in a
// number or date field, the other columns untouched; one statement. The row
// stays. Throws metadata::MetadataError when the table has no row.
void blank_single_record(db::Connection& connection, const SingleRecordLayout& layout);

}  // namespace morvantis::forms
