/*
 * Lays out a table's shown gridoption rows as slots, reads the current record into one text per
 * slot, and writes such texts back through the caller's recordset. The slot index ties it
 * together: fields[i] and texts[i] belong to each other, and slot.key finds the column. Insert and
 * update share one write path, and a failure to assign or store comes back as a RecordWrite
 * carrying a message.
 */
#include "forms/add_modify.h"

#include <stdexcept>

#include "common/text.h"
#include "forms/records/forms_error.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "rules/rule_host.h"

namespace morvantis::forms {

namespace {

RecordWrite write_record(ui::DataControl& target, const AddModifyLayout& layout, const std::vector<std::string>& texts,
                         bool adding) {
    auto& recordset = target.recordset();
    // Finding the table and checking for a current record can throw before any edit has begun; the
    // handlers cancel only once this is set.
    bool started = false;
    try {
        db::TableDef table = list_base_table(recordset);
        if (!adding && (recordset.bof() || recordset.eof())) throw FormsError("没有当前记录");
        if (adding) recordset.add_new();
        started = true;
        // The layout sets the count, not the texts: with 5 slots and 3 texts, slots 3 and 4 are
        // assigned empty strings.
        for (std::size_t i = 0; i < layout.fields.size(); ++i) {
            const AddModifySlot& slot = layout.fields[i];
            // An add passes the slot's own class; an update passes Text for every slot.
            assign_by_caption(recordset, table, slot.key, adding ? slot.field_class : metadata::FieldClass::Text,
                              i < texts.size() ? texts[i] : std::string());
        }
    } catch (const db::FieldWriteFailure& failure) {
        if (started) recordset.cancel_update();
        return {0, failure.what()};
    } catch (const std::exception& e) {
        if (started) recordset.cancel_update();
        return {0, std::string(kRecordSaveFailedMessage) + "\n" + e.what()};
    }
    try {
        recordset.update();
    } catch (const db::WriteRefused& refusal) {
        // A guard of the table's rows: its message says why.
        recordset.cancel_update();
        return {0, refusal.what()};
    } catch (const std::exception& e) {
        // Refused by the database after every field was set: no field to name.
        recordset.cancel_update();
        return {0, std::string(kRecordSaveFailedMessage) + "\n" + e.what()};
    }
    return {1, kRecordSavedMessage};
}

}  // namespace

std::vector<std::string> form_texts(rules::RuleHost& form, const AddModifyLayout& layout) {
    std::vector<std::string> texts;
    // Yields one entry per slot even when the form has fewer fields, so indexes stay aligned with
    // the layout.
    for (std::size_t i = 0; i < layout.fields.size(); ++i)
        texts.push_back(static_cast<int>(i) < form.field_count() ? form.field_text(static_cast<int>(i)) : "");
    return texts;
}

std::optional<int> AddModifyLayout::add_window_height() const {
    if (truncated || fields.empty()) return std::nullopt;
    int last = last_field_index();
    // Integer division counts full pairs of fields: 5 fields give 1700 + 370 * 2 = 2440, and 6
    // give 2810.
    return 1700 + 370 * ((last + 1) / 2);
}

AddModifyLayout add_modify_layout(db::Connection& connection, std::string_view table) {
    metadata::Layout rows = metadata::Layout::kept(connection, table);
    AddModifyLayout layout;
    layout.table = std::string(table);
    for (const metadata::GridOptionRow* row : rows.shown()) {
        // Tested before the push, so a table that exactly fills the slots is not marked truncated;
        // one more shown row is needed.
        if (static_cast<int>(layout.fields.size()) == kAddModifySlotCount) {
            layout.truncated = true;
            break;
        }
        layout.fields.push_back({row->gridcaption, row->caption(), row->field_class(), row->xz.has_value()});
    }
    if (layout.fields.empty()) throw FormsError("表" + std::string(table) + "没有显示的字段");
    return layout;
}

std::vector<std::string> current_record_texts(db::PagedRecordset& recordset, const AddModifyLayout& layout) {
    std::vector<std::string> texts;
    bool has_record = recordset.is_open() && !recordset.bof() && !recordset.eof();
    for (auto& slot : layout.fields) {
        std::string text;
        // No current record, an unknown column and NULL all end as an empty text, never a skipped
        // entry.
        int field = has_record ? recordset.field_index(slot.key) : -1;
        if (field >= 0) {
            db::Value value = recordset.value(field);
            if (!value.is_null()) text = value.text();
        }
        texts.push_back(text);
    }
    return texts;
}

RecordWrite insert_record_from_form(ui::DataControl& target, const AddModifyLayout& layout,
                                    const std::vector<std::string>& texts) {
    return write_record(target, layout, texts, true);
}

RecordWrite update_record_from_form(ui::DataControl& target, const AddModifyLayout& layout,
                                    const std::vector<std::string>& texts) {
    return write_record(target, layout, texts, false);
}

}  // namespace morvantis::forms
