#include "forms/add_modify_actions.h"

#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/messages.h"
#include "rules/field_rules.h"
#include "rules/rule_host.h"
#include "session/login_context.h"

namespace morvantis::forms {

namespace {

bool tell(session::LoginContext& context, const RecordWrite& write) {
    ui::messages().info(write.message);
    context.validation_passed = write.ok();
    return write.ok();
}

}  // namespace

bool save_add_form(session::LoginContext& context, rules::RuleHost& form, const AddModifyLayout& layout,
                   ui::DataControl& caller, const AddWriter& writer) {
    rules::run_validation_pass(context, form, nullptr, layout.table, rules::masks::kAddSave, kAddModifySlotCount);
    rules::check_composite_unique(context, form, nullptr, layout.table, rules::masks::kCompositeAdd);
    if (!context.validation_passed) return false;
    return tell(context, writer ? writer(context, form, caller, layout.table)
                                : insert_record_from_form(caller, layout, form_texts(form, layout)));
}

bool save_modify_form(session::LoginContext& context, rules::RuleHost& form, const AddModifyLayout& layout,
                      ui::DataControl& caller) {
    rules::PagedRecordAccess current(caller.recordset());
    rules::run_validation_pass(context, form, &current, layout.table, rules::masks::kModifySave,
                               kAddModifySlotCount);
    rules::check_composite_unique(context, form, &current, layout.table, rules::masks::kCompositeModify);
    if (!context.validation_passed) return false;
    return tell(context, update_record_from_form(caller, layout, form_texts(form, layout)));
}

}  // namespace morvantis::forms
