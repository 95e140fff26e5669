/*
 * Runs a save from the form to the message box: fill in names for typed codes, check the fields,
 * show the collected outcome, ask the list whether it refuses, then write and report. Each gate
 * that fails returns false before the recordset is written. Adding may use a list's own writer,
 * while modifying goes through update_record_from_form.
 */
#include "forms/add_modify_actions.h"

#include "forms/rule_messages.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/messages.h"
#include "rules/field_rules.h"
#include "rules/rule_host.h"
#include "session/login_context.h"

namespace morvantis::forms {

namespace {

// Success and failure messages both go to the operator here; the result then tells the window
// whether it may close.
bool tell(const RecordWrite& write) {
    ui::messages().info(write.message);
    return write.ok();
}

// The list's own refusal of the fields, shown; true when it refuses.
bool list_refuses_store(const ListCaller* list, rules::RuleHost& form, const AddModifyLayout& layout) {
    // Without a list there is nobody to refuse, so the store goes on.
    if (!list) return false;
    std::optional<std::string> refusal = list->refuse_store(layout, form_texts(form, layout));
    if (!refusal) return false;
    ui::messages().info(*refusal);
    return true;
}

}  // namespace

bool save_add_form(session::LoginContext& context, rules::RuleHost& form, const AddModifyLayout& layout,
                   ui::DataControl& caller, const AddWriter& writer, const AddVariant& variant,
                   const ListCaller* list) {
    const rules::RuleContext rules_context = rule_context(context);
    const std::string mask = variant.save_mask.empty() ? rules::masks::kAddSave : variant.save_mask;
    rules::RuleOutcome checked =
        rules::fill_names_of_typed_codes(rules_context, form, layout.table, kAddModifySlotCount);
    // Outcomes are appended without stopping at the first failure, so the composite key is checked
    // even when a field has already failed, and show_rule_outcome decides once on them all.
    checked.append(rules::run_validation_pass(rules_context, form, nullptr, layout.table, mask, kAddModifySlotCount));
    if (variant.composite_key_check)
        checked.append(rules::check_composite_unique(rules_context, form, nullptr, layout.table,
                                                     rules::masks::kCompositeAdd));
    if (!show_rule_outcome(checked, form)) return false;
    if (list_refuses_store(list, form, layout)) return false;
    // The form is read only now, so whatever the rules changed in it is what gets stored. An empty
    // writer tests false and selects the generic insert.
    return tell(writer ? writer(context.account_connection.get(), read_header_values(form), caller, layout.table)
                                : insert_record_from_form(caller, layout, form_texts(form, layout)));
}

bool save_modify_form(session::LoginContext& context, rules::RuleHost& form, const AddModifyLayout& layout,
                      ui::DataControl& caller, const ListCaller* list) {
    // Gives the checks access to the record being modified; the add passes null in its place.
    rules::PagedRecordAccess current(caller.recordset());
    const rules::RuleContext rules_context = rule_context(context);
    rules::RuleOutcome checked =
        rules::fill_names_of_typed_codes(rules_context, form, layout.table, kAddModifySlotCount);
    checked.append(rules::run_validation_pass(rules_context, form, &current, layout.table, rules::masks::kModifySave,
                                              kAddModifySlotCount));
    checked.append(rules::check_composite_unique(rules_context, form, &current, layout.table,
                                                 rules::masks::kCompositeModify));
    if (!show_rule_outcome(checked, form)) return false;
    if (list_refuses_store(list, form, layout)) return false;
    return tell(update_record_from_form(caller, layout, form_texts(form, layout)));
}

}  // namespace morvantis::forms
