/*
 * Adapts a paged recordset to the interfaces the rules read: one class answers for the current
 * record by column name, the other for a document's lines. Line fields are numbered without the
 * hidden key, so each access by field number is first translated to the recordset's numbering.
 */
#include "rules/rule_host.h"

#include "platform/db/paged_recordset.h"

namespace morvantis::rules {

std::optional<db::Value> PagedRecordAccess::current_value(std::string_view column) {
    if (!recordset_.is_open() || recordset_.bof() || recordset_.eof()) return std::nullopt;
    int field = recordset_.field_index(column);
    if (field < 0) return std::nullopt;
    return recordset_.value(field);
}

namespace {

// The recordset's field behind line field `field`: the fields in order with
// the hidden key left out.
int recordset_field_of(db::PagedRecordset& recordset, int field) {
    int key = recordset.key_field();
    // With the key at field 2, line fields 0 and 1 keep their numbers and line field 2 becomes
    // recordset field 3. A negative key means there is none, and nothing shifts.
    return key >= 0 && field >= key ? field + 1 : field;
}

}  // namespace

bool RecordsetLines::has_current_line() { return recordset_.is_open() && !recordset_.bof() && !recordset_.eof(); }

int RecordsetLines::line_field_count() {
    if (!recordset_.is_open()) return 0;
    return recordset_.field_count() - (recordset_.key_field() >= 0 ? 1 : 0);
}

std::string RecordsetLines::line_field_name(int field) {
    return recordset_.field_name(recordset_field_of(recordset_, field));
}

db::Value RecordsetLines::line_value(int field) { return recordset_.value(recordset_field_of(recordset_, field)); }

void RecordsetLines::set_line_value(int field, const db::Value& value) {
    recordset_.set_value(recordset_field_of(recordset_, field), value);
}

void RecordsetLines::store_line() { recordset_.update(); }

void RecordsetLines::discard_line_changes() { recordset_.cancel_update(); }

int RecordsetLines::grid_line_count() { return recordset_.is_open() ? recordset_.record_count() : 0; }

db::Value RecordsetLines::grid_value(int line, int column) {
    int field = recordset_field_of(recordset_, column - 1);
    // The current line shows what was assigned to it, stored or not.
    if (line - 1 == recordset_.position() && has_current_line()) return recordset_.value(field);
    // Lines count from 1 and recordset rows from 0, hence the - 1.
    return recordset_.row(line - 1).at(field);
}

}  // namespace morvantis::rules
