#include "forms/add_modify.h"

#include <stdexcept>

#include "common/date_text.h"
#include "common/decimal.h"
#include "common/text.h"
#include "forms/records/forms_error.h"
#include "platform/db/column_range.h"
#include "platform/db/column_text.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "rules/rule_host.h"

namespace morvantis::forms {

namespace {

// The value a slot's text stores in its column. Number fields of the add
// window are taken as typed, the blanks around them not counting; every
// other text is trimmed. A text that does not fit its column throws.
db::Value stored_value(const db::ColumnDef& column, metadata::FieldClass field_class, const std::string& text) {
    std::string trimmed = trim(text);
    switch (column.type.kind) {
    case db::ColumnType::Kind::Decimal:
    case db::ColumnType::Kind::Integer:
    case db::ColumnType::Kind::Identity: {
        if (trimmed.empty()) return db::Value();
        auto number = Decimal::parse(trimmed);
        if (!number) throw std::invalid_argument("not a number");
        if (column.type.kind == db::ColumnType::Kind::Decimal) {
            Decimal value = number->rounded(column.type.scale);
            if (!db::fits_column(value, column.type)) throw std::invalid_argument("too large");
            return value;
        }
        auto whole = number->to_int64();
        if (!whole) throw std::invalid_argument("not a whole number");
        return *whole;
    }
    case db::ColumnType::Kind::Date: {
        if (trimmed.empty()) return db::Value();
        auto date = parse_date(trimmed);
        if (!date) throw std::invalid_argument("not a date");
        return format_date(*date);
    }
    case db::ColumnType::Kind::Text: break;
    }
    std::string value = trimmed;
    if (field_class == metadata::FieldClass::Date && !trimmed.empty()) {
        if (auto date = parse_date(trimmed)) value = format_date(*date);
    }
    if (!db::text_fits_column(column, value)) throw std::invalid_argument("too long");
    return value;
}

RecordWrite write_record(ui::DataControl& target, const AddModifyLayout& layout, const std::vector<std::string>& texts,
                         bool adding) {
    auto& recordset = target.recordset();
    bool started = false;
    try {
        db::TableDef table = list_base_table(recordset);
        if (!adding && (recordset.bof() || recordset.eof())) throw FormsError("没有当前记录");
        if (adding) recordset.add_new();
        started = true;
        for (std::size_t i = 0; i < layout.fields.size(); ++i) {
            const AddModifySlot& slot = layout.fields[i];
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

db::TableDef list_base_table(db::PagedRecordset& recordset) {
    db::Connection* connection = recordset.connection();
    if (!connection || recordset.base_table().empty()) throw FormsError("列表不能修改");
    auto def = connection->table_def(recordset.base_table());
    if (!def) throw FormsError("表不存在: " + recordset.base_table());
    return *def;
}

void assign_by_caption(db::PagedRecordset& recordset, const db::TableDef& table, const std::string& caption,
                       metadata::FieldClass field_class, const std::string& text, const db::Value* fixed) {
    try {
        int field = recordset.field_index(caption);
        if (field < 0) throw std::invalid_argument("no such field");
        std::string column_name = recordset.base_column(field);
        const db::ColumnDef* column = column_name.empty() ? nullptr : table.column(column_name);
        if (!column) throw std::invalid_argument("not a column");
        recordset.set_value(field, fixed ? stored_value(*column, field_class, fixed->text())
                                         : stored_value(*column, field_class, text));
    } catch (const std::exception&) {
        throw db::FieldWriteFailure(caption, fixed ? fixed->text() : text);
    }
}

std::vector<std::string> form_texts(rules::RuleHost& form, const AddModifyLayout& layout) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < layout.fields.size(); ++i)
        texts.push_back(static_cast<int>(i) < form.field_count() ? form.field_text(static_cast<int>(i)) : "");
    return texts;
}

std::optional<int> AddModifyLayout::add_window_height() const {
    if (truncated || fields.empty()) return std::nullopt;
    int last = last_field_index();
    return 1700 + 370 * ((last + 1) / 2);
}

AddModifyLayout add_modify_layout(db::Connection& connection, std::string_view table) {
    metadata::Layout rows = metadata::Layout::load(connection, table);
    AddModifyLayout layout;
    layout.table = std::string(table);
    for (const metadata::GridOptionRow* row : rows.shown()) {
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
