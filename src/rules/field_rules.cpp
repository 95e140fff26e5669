#include "rules/field_rules.h"

#include <algorithm>

#include "common/date_text.h"
#include "common/text.h"
#include "platform/db/connection.h"
#include "platform/ui/messages.h"
#include "rules/rule_call.h"
#include "session/login_context.h"

namespace morvantis::rules {

char mask_digit(std::string_view rule_mask, int position) {
    return position >= 1 && position <= static_cast<int>(rule_mask.size()) ? rule_mask[position - 1] : '0';
}

namespace detail {

bool FieldCall::has_field() const { return field_index >= 1 && field_index <= form.field_count(); }

std::string FieldCall::text() const { return has_field() ? form.field_text(box()) : std::string(); }

char FieldCall::digit(int position) const { return mask_digit(rule_mask, position); }

bool report_failure(FieldCall& call, const char* message) {
    ui::messages().info(call.row.gridcaption + message);
    call.context.validation_passed = false;
    if (call.has_field() && call.form.field_enabled(call.box())) call.form.focus_field(call.box());
    return false;
}

// Position 5: "1" disables the field; "2" answers the grid's before-edit
// handler through `cell_read_only` and leaves the field alone.
void apply_read_only(FieldCall& call) {
    char d = call.digit(5);
    if (d == '1') {
        if (call.row.appreadonly && call.has_field()) call.form.set_field_enabled(call.box(), false);
    } else if (d == '2') {
        call.context.cell_read_only = call.row.appreadonly;
    }
}

// Position 6: "#WORKTIME" the working date, "#WORKNAME" the operator, any
// other "#" word nothing (the field is emptied), other text as stored. The
// default replaces what the field holds.
void apply_default(FieldCall& call) {
    if (call.digit(6) != '1' || !call.has_field()) return;
    std::string keyword = trim(call.row.mr_data);
    if (keyword.empty()) return;
    if (keyword.front() == '#') {
        std::string value;
        if (keyword == "#WORKTIME")
            value = format_date(call.context.work_date);
        else if (keyword == "#WORKNAME")
            value = call.context.current_user;
        call.form.set_field_text(call.box(), value);
    } else {
        call.form.set_field_text(call.box(), call.row.mr_data);
    }
}

}  // namespace detail

void apply_field_rules(session::LoginContext& context, RuleHost& form, RecordAccess* data_control, int field_index,
                       std::string_view table_name, std::string_view field_caption, std::string_view rule_mask) {
    if (!context.account_connection) return;
    db::Connection& connection = *context.account_connection;
    metadata::Layout layout;
    const metadata::GridOptionRow* row = nullptr;
    try {
        layout = metadata::Layout::load(connection, table_name);
        row = layout.find_by_caption(trim(field_caption));
    } catch (const db::DbError& e) {
        ui::messages().info(trim(field_caption) + "的字段规则无法读取: " + e.what());
        context.validation_passed = false;
        return;
    }
    if (!row) return;

    detail::FieldCall call{context,    connection,    form,      data_control, field_index,
                           table_name, field_caption, rule_mask, *row};
    try {
        if (!detail::check_required(call)) return;
        if (!detail::check_value_type(call)) return;
        if (!detail::check_unique(call)) return;
        detail::apply_lookup(call);
        detail::apply_read_only(call);
        detail::apply_default(call);
        detail::apply_header_formula_step(call);
        detail::check_fixed_length(call);
    } catch (const db::DbError& e) {
        // A rule whose query the database refuses (a faulty lookup select, a
        // missing table) must not let a save go on unchecked.
        ui::messages().info(row->gridcaption + "的字段规则无法执行: " + e.what());
        context.validation_passed = false;
    }
}

bool run_validation_pass(session::LoginContext& context, RuleHost& form, RecordAccess* data_control,
                         std::string_view table_name, std::string_view rule_mask, int field_limit) {
    context.validation_passed = true;
    int count = form.field_count();
    if (field_limit >= 0) count = std::min(count, field_limit);
    for (int i = 0; i < count; ++i) {
        if (!form.field_visible(i)) continue;
        apply_field_rules(context, form, data_control, i + 1, table_name, form.field_caption(i), rule_mask);
    }
    return context.validation_passed;
}

void apply_rules_to_fields(session::LoginContext& context, RuleHost& form, RecordAccess* data_control,
                           std::string_view table_name, std::string_view rule_mask, int last_field_index) {
    int last = std::min(last_field_index, form.field_count() - 1);
    for (int i = 0; i <= last; ++i)
        apply_field_rules(context, form, data_control, i + 1, table_name, form.field_caption(i), rule_mask);
}

}  // namespace morvantis::rules
