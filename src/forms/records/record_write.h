#pragma once
// A write of one record through a list's recordset, field by field, each
// field addressed by its caption and stored as its column keeps it: the
// steps the generic add and modify windows take (add_modify.h) and the
// writers that store an add their own way (the price list) share.
#include <string>

#include "metadata/gridoption.h"
#include "platform/db/column_text.h"

namespace morvantis::db {
class PagedRecordset;
class Value;
struct TableDef;
}  // namespace morvantis::db

namespace morvantis::forms {

// The add and modify windows' fields: the first 22 shown rows of a table.
inline constexpr int kAddModifySlotCount = 22;
inline constexpr const char* kRecordSavedMessage = "保存成功!";
using db::kRecordSaveFailedMessage;

// What a write through the list did: the rows it stored (none after a
// refusal or a failure, the list then as it was) and the message to tell:
// "保存成功!" or why nothing was stored.
struct RecordWrite {
    int stored = 0;
    std::string message;
    bool ok() const { return stored > 0; }
};

// The recordset's base table, for the column types of the writes. Throws
// FormsError when the list cannot be written.
db::TableDef list_base_table(db::PagedRecordset& recordset);

// Assigns the field of the current (or new) record captioned `caption`
// from `text` (or from `fixed`, when given), as its column stores it.
// Throws db::FieldWriteFailure.
void assign_by_caption(db::PagedRecordset& recordset, const db::TableDef& table, const std::string& caption,
                       metadata::FieldClass field_class, const std::string& text, const db::Value* fixed = nullptr);

}  // namespace morvantis::forms
