/*
 * Helpers for a document window's save, working on the open form: header values come through its
 * fields or recordset, line presence from its grid, and the stored row from its account
 * connection. The checks return a plain yes or no on which the caller goes on or stops.
 */
#include "documents/document_save_steps.h"

#include "common/text.h"
#include "forms/document_form.h"
#include "forms/records/document_header.h"
#include "forms/rule_messages.h"
#include "kinds/document_kind.h"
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
    // With no account connection the answer is also false, but no message is shown.
    if (!context.account_connection) return false;
    if (forms::document_header_exists(*context.account_connection, form.document_kind(), number)) return true;
    ui::messages().info(forms::kDocumentGoneNoSaveMessage);
    return false;
}

bool lines_shown(forms::DocumentForm& form) {
    // A null line host counts as no lines, the same as an empty grid.
    rules::LineHost* lines = form.lines();
    return lines && lines->grid_line_count() > 0;
}

bool validate_document_header(forms::DocumentForm& form) {
    session::LoginContext& context = form.context();
    const kinds::DocumentKind& kind = form.document_kind();
    rules::PagedRecordAccess header(form.header_control().recordset());
    // The outcome is shown on the form and becomes the returned verdict.
    return forms::show_rule_outcome(rules::run_validation_pass(forms::rule_context(context), form, &header,
                                                               kind.header_table, rules::masks::kStockDocumentSave),
                                    form);
}

}  // namespace morvantis::documents
