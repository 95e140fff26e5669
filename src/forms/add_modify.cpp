#include "forms/add_modify.h"

#include <stdexcept>

#include "common/date_text.h"
#include "common/decimal.h"
#include "common/text.h"
#include "forms/forms_error.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/messages.h"
#include "rules/field_rules.h"
#include "rules/rule_host.h"
#include "shell/login_context.h"

namespace morvantis::forms {

namespace add_modify_detail {

// A field whose text cannot be stored: the failure message names it.
class FieldWriteFailure : public std::runtime_error {
public:
    FieldWriteFailure(const std::string& caption, const std::string& text)
        : std::runtime_error(kRecordSaveFailedMessage + caption + ":" + trim(text)) {}
};

// The value a slot's text stores in its column. Number fields of the add
// window are taken as typed, the blanks around them not counting; every
// other text is trimmed. A text that does not fit its column throws.
db::Value stored_value(const db::ColumnDef& column, FieldClass field_class, const std::string& text) {
    std::string trimmed = trim(text);
    switch (column.type.kind) {
    case db::ColumnType::Kind::Decimal:
    case db::ColumnType::Kind::Integer:
    case db::ColumnType::Kind::Identity: {
        if (trimmed.empty()) return db::Value();
        auto number = Decimal::parse(trimmed);
        if (!number) throw std::invalid_argument("not a number");
        if (column.type.kind == db::ColumnType::Kind::Decimal) return number->rounded(column.type.scale);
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
    if (field_class == FieldClass::Date && !trimmed.empty()) {
        if (auto date = parse_date(trimmed)) value = format_date(*date);
    }
    if (column.type.length > 0 && utf8_length(value) > column.type.length)
        throw std::invalid_argument("too long");
    return value;
}

// The recordset's base table, for the column types of the writes.
db::TableDef base_table_of(db::PagedRecordset& recordset) {
    db::Connection* connection = recordset.connection();
    if (!connection || recordset.base_table().empty()) throw FormsError("列表不能修改");
    auto def = connection->table_def(recordset.base_table());
    if (!def) throw FormsError("表不存在: " + recordset.base_table());
    return *def;
}

// Assigns one field of the current (or new) record by caption.
void assign_by_caption(db::PagedRecordset& recordset, const db::TableDef& table, const std::string& caption,
                       FieldClass field_class, const std::string& text, const db::Value* fixed = nullptr) {
    try {
        int field = recordset.field_index(caption);
        if (field < 0) throw std::invalid_argument("no such field");
        std::string column_name = recordset.base_column(field);
        const db::ColumnDef* column = column_name.empty() ? nullptr : table.column(column_name);
        if (!column) throw std::invalid_argument("not a column");
        recordset.set_value(field, fixed ? stored_value(*column, field_class, fixed->text())
                                         : stored_value(*column, field_class, text));
    } catch (const std::exception&) {
        throw FieldWriteFailure(caption, fixed ? fixed->text() : text);
    }
}

bool write_record(ui::DataControl& target, const AddModifyLayout& layout, const std::vector<std::string>& texts,
                  bool adding) {
    auto& recordset = target.recordset();
    bool started = false;
    try {
        db::TableDef table = base_table_of(recordset);
        if (!adding && (recordset.bof() || recordset.eof())) throw FormsError("没有当前记录");
        if (adding) recordset.add_new();
        started = true;
        for (std::size_t i = 0; i < layout.fields.size(); ++i) {
            const AddModifySlot& slot = layout.fields[i];
            assign_by_caption(recordset, table, slot.key, adding ? slot.field_class : FieldClass::Text,
                              i < texts.size() ? texts[i] : std::string());
        }
    } catch (const FieldWriteFailure& failure) {
        if (started) recordset.cancel_update();
        ui::messages().info(failure.what());
        return false;
    } catch (const std::exception& e) {
        if (started) recordset.cancel_update();
        ui::messages().info(std::string(kRecordSaveFailedMessage) + "\n" + e.what());
        return false;
    }
    try {
        recordset.update();
    } catch (const std::exception& e) {
        // Refused by the database after every field was set: no field to name.
        recordset.cancel_update();
        ui::messages().info(std::string(kRecordSaveFailedMessage) + "\n" + e.what());
        return false;
    }
    ui::messages().info(kRecordSavedMessage);
    return true;
}

std::vector<std::string> form_texts(rules::RuleHost& form, const AddModifyLayout& layout) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < layout.fields.size(); ++i)
        texts.push_back(static_cast<int>(i) < form.field_count() ? form.field_text(static_cast<int>(i)) : "");
    return texts;
}

// The text of the shown row with column `column` (PP, XH), read from the
// field of its `xh`, and that row's trimmed caption; both blank without one.
std::pair<std::string, std::string> field_by_column(const Layout& layout, rules::RuleHost& form,
                                                    std::string_view column) {
    for (const GridOptionRow* row : layout.shown()) {
        if (!iequals(row->column(), column)) continue;
        int index = row->xh - 1;
        std::string text = index >= 0 && index < form.field_count() ? form.field_text(index) : "";
        return {trim(text), row->caption()};
    }
    return {"", ""};
}

}  // namespace add_modify_detail

std::optional<int> AddModifyLayout::add_window_height() const {
    if (truncated || fields.empty()) return std::nullopt;
    int last = last_field_index();
    return 1700 + 370 * ((last + 1) / 2);
}

AddModifyLayout add_modify_layout(db::Connection& connection, std::string_view table) {
    Layout rows = Layout::load(connection, table);
    AddModifyLayout layout;
    layout.table = std::string(table);
    for (const GridOptionRow* row : rows.shown()) {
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

bool insert_record_from_form(ui::DataControl& target, const AddModifyLayout& layout,
                             const std::vector<std::string>& texts) {
    return add_modify_detail::write_record(target, layout, texts, true);
}

bool update_record_from_form(ui::DataControl& target, const AddModifyLayout& layout,
                             const std::vector<std::string>& texts) {
    return add_modify_detail::write_record(target, layout, texts, false);
}

bool save_add_form(shell::LoginContext& context, rules::RuleHost& form, const AddModifyLayout& layout,
                   ui::DataControl& caller) {
    rules::run_validation_pass(context, form, nullptr, layout.table, rules::masks::kAddSave, kAddModifySlotCount);
    rules::check_composite_unique(context, form, nullptr, layout.table, rules::masks::kCompositeAdd);
    if (!context.validation_passed) return false;
    bool stored = layout.table == kPriceListTable
                      ? insert_price_list_rows(context, form, caller, layout.table) > 0
                      : insert_record_from_form(caller, layout, add_modify_detail::form_texts(form, layout));
    context.validation_passed = stored;
    return stored;
}

bool save_modify_form(shell::LoginContext& context, rules::RuleHost& form, const AddModifyLayout& layout,
                      ui::DataControl& caller) {
    rules::PagedRecordAccess current(caller.recordset());
    rules::run_validation_pass(context, form, &current, layout.table, rules::masks::kModifySave,
                               kAddModifySlotCount);
    rules::check_composite_unique(context, form, &current, layout.table, rules::masks::kCompositeModify);
    if (!context.validation_passed) return false;
    bool stored = update_record_from_form(caller, layout, add_modify_detail::form_texts(form, layout));
    context.validation_passed = stored;
    return stored;
}

int insert_price_list_rows(shell::LoginContext& context, rules::RuleHost& form, ui::DataControl& target,
                           std::string_view table_name) {
    using namespace add_modify_detail;
    auto refuse = [&](const std::string& message) {
        ui::messages().info(message);
        context.validation_passed = false;
        return 0;
    };
    auto& recordset = target.recordset();
    db::Connection* connection = recordset.connection();
    if (!connection) connection = context.account_connection.get();
    if (!connection) return refuse(std::string(kRecordSaveFailedMessage) + "\n没有数据库连接");

    Layout layout;
    db::ResultSet goods;
    std::string brand_caption, model_caption;
    try {
        layout = Layout::load(*connection, table_name);
        auto [model, model_cap] = field_by_column(layout, form, "XH");
        auto [brand, brand_cap] = field_by_column(layout, form, "PP");
        model_caption = model_cap;
        brand_caption = brand_cap;
        if (brand.empty() && model.empty()) return refuse(kNoBrandOrModelMessage);
        if (!brand.empty() && !model.empty())
            goods = connection->query("select pp, xh from spda where pp=? and xh=? order by pp, xh", {brand, model});
        else if (!brand.empty())
            goods = connection->query("select pp, xh from spda where pp like ? order by pp, xh", {brand});
        else
            goods = connection->query("select pp, xh from spda where xh like ? order by pp, xh", {model});
    } catch (const std::exception& e) {
        return refuse(std::string(kRecordSaveFailedMessage) + "\n" + e.what());
    }
    if (goods.rows.empty()) return refuse(kNoGoodsMatchedMessage);

    std::vector<const GridOptionRow*> shown = layout.shown();
    int stored = 0;
    bool adding = false;
    try {
        db::TableDef table = base_table_of(recordset);
        db::Transaction transaction(*connection);
        for (const db::Row& item : goods.rows) {
            recordset.add_new();
            adding = true;
            for (int k = 0; k < static_cast<int>(shown.size()) && k < kAddModifySlotCount && k < form.field_count();
                 ++k) {
                if (!form.field_visible(k)) continue;
                const GridOptionRow& row = *shown[k];
                std::string caption = row.caption();
                std::string text = form.field_text(k);
                FieldClass field_class = row.field_class();
                if (field_class != FieldClass::Number && field_class != FieldClass::Date &&
                    (caption == brand_caption || caption == model_caption)) {
                    const db::Value& value = item.at(caption == brand_caption ? 0 : 1);
                    if (value.is_null()) continue;
                    db::Value trimmed_value(trim(value.text()));
                    assign_by_caption(recordset, table, caption, field_class, text, &trimmed_value);
                } else {
                    assign_by_caption(recordset, table, caption, field_class, text);
                }
            }
            recordset.update();
            adding = false;
            ++stored;
        }
        transaction.commit();
    } catch (const std::exception& e) {
        if (adding) recordset.cancel_update();
        // The rows stored before the failure were rolled back: read the list again.
        try {
            target.refresh();
        } catch (const std::exception&) {
        }
        if (dynamic_cast<const FieldWriteFailure*>(&e)) return refuse(e.what());
        return refuse(std::string(kRecordSaveFailedMessage) + "\n" + e.what());
    }
    ui::messages().info(kRecordSavedMessage);
    return stored;
}

}  // namespace morvantis::forms
