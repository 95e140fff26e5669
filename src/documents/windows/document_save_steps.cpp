#include "documents/windows/document_save_steps.h"

#include "common/text.h"
#include "documents/document_messages.h"
#include "forms/document_busy.h"
#include "forms/document_form.h"
#include "forms/records/document_header.h"
#include "forms/rule_messages.h"
#include "kinds/document_kind.h"
#include "kinds/posting_state.h"
#include "platform/db/errors.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/messages.h"
#include "rules/field_rules.h"
#include "session/login_context.h"

namespace morvantis::documents {

std::string header_text(const forms::DocumentForm& form, std::string_view column) {
    return trim(form.text_of_column(std::string(column)));
}

bool document_still_stored(forms::DocumentForm& form, const std::string& number) {
    session::LoginContext& context = form.context();
    if (!context.account_connection) return false;
    if (forms::document_header_exists(*context.account_connection, form.document_kind(), number)) return true;
    ui::messages().info(forms::kDocumentGoneNoSaveMessage);
    return false;
}

bool lines_shown(forms::DocumentForm& form) {
    rules::LineHost* lines = form.lines();
    return lines && lines->grid_line_count() > 0;
}

bool validate_document_header(forms::DocumentForm& form) {
    session::LoginContext& context = form.context();
    const kinds::DocumentKind& kind = form.document_kind();
    rules::PagedRecordAccess header(form.header_control().recordset());
    return forms::show_rule_outcome(rules::run_validation_pass(forms::rule_context(context), form, &header,
                                                               kind.header_table, rules::masks::kStockDocumentSave),
                                    form);
}

bool tell_if_no_document(forms::DocumentForm& form) {
    if (form.document_number()) return false;
    ui::messages().info(kNoDocumentToSaveMessage);
    return true;
}

bool may_change_unless_posted(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number) {
    if (!kinds::document_is_posted(connection, kind, number)) return true;
    ui::messages().info(kPostedNoSaveMessage);
    return false;
}

namespace {

void tell_failed_save(const std::string& why) { ui::messages().info("保存失败,单据没有保存:\n" + why); }

}  // namespace

bool save_document_with(forms::DocumentForm& form, FamilySave& family) {
    session::LoginContext& context = form.context();
    if (!context.account_connection) return false;
    db::Connection& connection = *context.account_connection;
    const std::optional<std::string> read = family.read_header(form);
    if (!read) return false;
    const std::string& number = *read;
    try {
        if (!family.may_change(connection, number)) return false;
        if (!document_still_stored(form, number)) return false;
        if (!family.prepare(form)) return false;
        std::optional<forms::DocumentBusy> busy;
        busy.emplace(form);
        if (!validate_document_header(form)) return false;
        if (!family.check_lines(connection)) return false;
        forms::HeaderValues header = forms::read_header_values(form);
        const rules::RuleOutcome changes =
            family.store(form, forms::rule_context(context), header, lines_shown(form), number);
        forms::show_rule_outcome(changes, form);
        forms::show_header_values(form, header);
        if (!family.busy_to_the_end()) busy.reset();
        form.rebind_lines();
        family.tell_after_store();
        ui::messages().info(kSavedMessage);
        return true;
    } catch (const rules::HeaderTotalsRefused& refusal) {
        ui::messages().info(refusal.what());
        return false;
    } catch (const db::WriteRefused& refusal) {
        if (family.tells_write_refusal())
            ui::messages().info(refusal.what());
        else
            tell_failed_save(refusal.what());
        form.rebind_lines();
        return false;
    } catch (const std::exception& e) {
        if (family.tell_refusal(e)) return false;
        tell_failed_save(e.what());
        form.rebind_lines();
        return false;
    }
}

}  // namespace morvantis::documents
