/*
 * Runs the metadata rules of one header field, or of a row of fields, against the window behind
 * RuleHost. A single call finds the field's rule row by caption, bundles its arguments and outcome
 * into a FieldCall, and hands that to one function per mask position, which reads its own digit
 * and returns early or acts. The two loops at the end repeat the single call field by field and
 * fold the results together with RuleOutcome::append, so the order of fields decides which focus
 * and lookup survive.
 */
#include "rules/field_rules.h"

#include <algorithm>

#include "common/date_text.h"
#include "common/text.h"
#include "platform/db/connection.h"
#include "rules/rule_call.h"

namespace morvantis::rules {

char mask_digit(std::string_view rule_mask, int position) {
    // With "00010", position 4 gives '1' and position 6, past the end, gives '0'.
    return position >= 1 && position <= static_cast<int>(rule_mask.size()) ? rule_mask[position - 1] : '0';
}

namespace detail {

bool FieldCall::has_field() const { return field_index >= 1 && field_index <= form.field_count(); }

std::string FieldCall::text() const { return has_field() ? form.field_text(box()) : std::string(); }

char FieldCall::digit(int position) const { return mask_digit(rule_mask, position); }

bool report_failure(FieldCall& call, const char* message) {
    call.outcome.refuse(call.row.gridcaption + message);
    // A disabled field still fails the outcome and reports, but leaves the focus request unset.
    // The constant false lets a check return this call's result directly.
    if (call.has_field() && call.form.field_enabled(call.box())) call.outcome.focus_field = call.box();
    return false;
}

// Position 5: "1" disables the field; "2" answers the grid's before-edit
// handler through the outcome's `cell_read_only` and leaves the field alone.
void apply_read_only(FieldCall& call) {
    char d = call.digit(5);
    if (d == '1') {
        // Only ever disables: a row without the flag leaves the field's enabled state as it was.
        if (call.row.appreadonly && call.has_field()) call.form.set_field_enabled(call.box(), false);
    } else if (d == '2') {
        // Needs no header field, so an index outside the form is no obstacle here.
        call.outcome.cell_read_only = call.row.appreadonly;
    }
}

// Position 6: "#WORKTIME" the working date, "#WORKNAME" the operator, any
// other "#" word nothing (the field is emptied), other text as stored. The
// default replaces what the field holds.
void apply_default(FieldCall& call) {
    if (call.digit(6) != '1' || !call.has_field()) return;
    std::string keyword = trim(call.row.mr_data);
    // A blank default leaves the field's content alone, unlike an unknown "#" word.
    if (keyword.empty()) return;
    if (keyword.front() == '#') {
        std::string value;
        if (keyword == "#WORKTIME")
            value = format_date(call.context.work_date);
        else if (keyword == "#WORKNAME")
            value = call.context.operator_name;
        call.form.set_field_text(call.box(), value);
    } else {
        // The untrimmed value is written; trimming served only to recognise keywords and blanks.
        call.form.set_field_text(call.box(), call.row.mr_data);
    }
}

}  // namespace detail

void RuleOutcome::append(RuleOutcome&& later) {
    passed = passed && later.passed;
    for (auto& message : later.messages) messages.push_back(std::move(message));
    // A later call without a focus request must not erase an earlier one, hence the test; the
    // lookup field below follows the same rule.
    if (later.focus_field) focus_field = later.focus_field;
    // Taken over unconditionally, so after several appends this is the last call's answer, even
    // when that is false.
    cell_read_only = later.cell_read_only;
    if (later.lookup_field) lookup_field = later.lookup_field;
}

RuleOutcome apply_field_rules(const RuleContext& context, RuleHost& form, RecordAccess* data_control,
                              int field_index, std::string_view table_name, std::string_view field_caption,
                              std::string_view rule_mask) {
    RuleOutcome outcome;
    if (!context.connection) return outcome;
    db::Connection& connection = *context.connection;
    // Declared outside the try because the row found in it is used until the function returns.
    metadata::Layout layout;
    const metadata::GridOptionRow* row = nullptr;
    try {
        layout = metadata::Layout::kept(connection, table_name);
        row = layout.find_by_caption(trim(field_caption));
    } catch (const db::DbError& e) {
        outcome.refuse(trim(field_caption) + "的字段规则无法读取: " + e.what());
        return outcome;
    }
    // A caption without a rule row has no rules, which is no failure.
    if (!row) return outcome;

    detail::FieldCall call{context,     outcome,    connection,    form,      data_control,
                           field_index, table_name, field_caption, rule_mask, *row};
    try {
        if (!detail::check_required(call)) return outcome;
        if (!detail::check_value_type(call)) return outcome;
        if (!detail::check_unique(call)) return outcome;
        detail::apply_lookup(call);
        detail::apply_read_only(call);
        detail::apply_default(call);
        detail::apply_header_formula_step(call);
        // Runs last so that it measures the text left by the lookup, default and formula steps.
        // Its result can be dropped because nothing follows it and a failure is already in the
        // outcome.
        detail::check_fixed_length(call);
    } catch (const db::DbError& e) {
        // A rule whose query the database refuses (a faulty lookup select, a
        // missing table) must not let a save go on unchecked.
        outcome.refuse(row->gridcaption + "的字段规则无法执行: " + e.what());
    }
    return outcome;
}

RuleOutcome run_validation_pass(const RuleContext& context, RuleHost& form, RecordAccess* data_control,
                                std::string_view table_name, std::string_view rule_mask, int field_limit) {
    RuleOutcome outcome;
    int count = form.field_count();
    // A limit above the field count is cut down to it, and a limit of 0 checks nothing.
    if (field_limit >= 0) count = std::min(count, field_limit);
    for (int i = 0; i < count; ++i) {
        if (!form.field_visible(i)) continue;
        outcome.append(
            apply_field_rules(context, form, data_control, i + 1, table_name, form.field_caption(i), rule_mask));
    }
    return outcome;
}

RuleOutcome apply_rules_to_fields(const RuleContext& context, RuleHost& form, RecordAccess* data_control,
                                  std::string_view table_name, std::string_view rule_mask, int last_field_index) {
    RuleOutcome outcome;
    // The index is inclusive: with 5 fields and a last index of 9, the loop ends at 4. A form
    // without fields gives -1 and the loop never runs. Hidden fields are included here.
    int last = std::min(last_field_index, form.field_count() - 1);
    for (int i = 0; i <= last; ++i)
        outcome.append(
            apply_field_rules(context, form, data_control, i + 1, table_name, form.field_caption(i), rule_mask));
    return outcome;
}

}  // namespace morvantis::rules
