/*
 * Drives the pull of an order into the document on screen, with the operator's messages around the
 * database work. prepare_pull_list decides whether a field may open the pick list and builds its
 * select; import_source_document later copies the chosen order, passes the header values to the
 * window and offers to mark the order complete. Both turn a posted document away, since it can
 * become posted between the two steps.
 */
#include "forms/document_pull_actions.h"

#include "common/text.h"
#include "forms/document_busy.h"
#include "forms/document_form.h"
#include "kinds/document_kind.h"
#include "kinds/posting_state.h"
#include "platform/db/connection.h"
#include "platform/ui/messages.h"
#include "platform/ui/read_only_refusal.h"
#include "session/login_context.h"

namespace morvantis::forms {

// Without a connection or a document number there is nothing to look up, and the answer is false.
bool document_is_posted(DocumentForm& form) {
    session::LoginContext& context = form.context();
    if (!context.account_connection) return false;
    std::optional<std::string> number = form.document_number();
    if (!number || trim(*number).empty()) return false;
    return kinds::document_is_posted(*context.account_connection, form.document_kind(), *number);
}

std::optional<PullList> prepare_pull_list(DocumentForm& form, const std::string& field_name,
                                          const std::string& rule_mask) {
    session::LoginContext& context = form.context();
    const kinds::DocumentKind& kind = form.document_kind();
    if (!context.account_connection) return std::nullopt;
    db::Connection& connection = *context.account_connection;
    // Only the pull variant of the lookup rule opens the list.
    if (rule_mask.size() < 4 || rule_mask[3] != '3') return std::nullopt;
    try {
        std::optional<std::string> prefix = pull_source_prefix(connection, kind.header_table, field_name);
        // A field that is no pull field ends here silently; only the refusals after it tell the
        // operator something.
        if (!prefix) return std::nullopt;
        if (ui::tell_if_read_only(connection)) return std::nullopt;
        if (document_is_posted(form)) {
            ui::messages().info(kPostedDocumentMessage);
            return std::nullopt;
        }
        // The state is bound to the placeholder, so only order lines still 未完成 are listed.
        PullList list{*prefix,
                      build_import_picker_select(connection, kind.lines_table, *prefix) + " where djzt=? order by dh",
                      {kOpenOrderState}};
        return list;
    } catch (const std::exception& e) {
        ui::messages().info(std::string("打开调单列表失败：") + e.what());
        return std::nullopt;
    }
}

PullOutcome import_source_document(DocumentForm& form, const std::string& source_prefix,
                                   const std::string& source_number) {
    session::LoginContext& context = form.context();
    if (!context.account_connection) {
        ui::messages().info("没有打开帐套,不能转入。");
        return PullOutcome::Failed;
    }
    db::Connection& connection = *context.account_connection;
    std::optional<std::string> number = form.document_number();
    if (!number || trim(*number).empty()) {
        ui::messages().info(kNoReceivingNumberMessage);
        return PullOutcome::NoReceiver;
    }

    // Holds until the function returns, so the early returns below clear the flag too, and it is
    // still set while the completion question is open.
    DocumentBusy busy(form);
    PullResult result = pull_order_lines(connection, {context.work_date, context.current_user}, form.document_kind(),
                                         *number, form.field_count(), source_prefix, source_number);
    switch (result.outcome) {
    case PullOutcome::Pulled: break;
    case PullOutcome::Posted: ui::messages().info(kPostedDocumentMessage); return result.outcome;
    case PullOutcome::NoSource: ui::messages().info(kNoSourceDocumentMessage); return result.outcome;
    // Any other outcome counts as a failure and shows the text the pull brought back.
    default: ui::messages().info("调入单据失败：" + result.failure); return result.outcome;
    }

    // The header values reach the window as typed, so its change handling runs.
    for (auto& write : result.header_writes) form.set_field_text(write.index, write.text);
    // Shows the appended lines; the marker width follows because each binding of the lines needs
    // it set again.
    form.rebind_lines();
    apply_row_markers(form);

    // Answering No leaves the order 未完成, so it can be pulled again.
    if (ui::messages().ask_yes_no(kCompletionQuestion)) {
        try {
            complete_source_order(connection, trim(source_prefix), source_number);
        } catch (const std::exception& e) {
            // The lines are already stored by now, so a failure to mark the order is only shown
            // and the result stays Pulled.
            ui::messages().info(std::string("设定单据完成状态失败：") + e.what());
        }
    }
    return PullOutcome::Pulled;
}

}  // namespace morvantis::forms
