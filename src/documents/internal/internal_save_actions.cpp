/*
 * Runs the save of an internal document for its window: first the tests that need no write, then
 * the store, then the outcome on screen. The header is read into a copy, store_internal_document
 * changes that copy, and only a successful store puts it back into the form. Refusals and failures
 * during the store become messages, and the caller learns just true or false.
 */
#include "documents/internal/internal_save_actions.h"

#include "common/text.h"
#include "documents/document_messages.h"
#include "documents/document_save_steps.h"
#include "documents/internal/internal_kinds.h"
#include "documents/internal/internal_save.h"
#include "forms/document_busy.h"
#include "forms/document_form.h"
#include "forms/records/header_values.h"
#include "forms/rule_messages.h"
#include "kinds/document_kind.h"
#include "kinds/posting_state.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/messages.h"
#include "rules/field_rules.h"
#include "session/login_context.h"

namespace morvantis::documents {


bool save_internal_document(forms::DocumentForm& form) {
    session::LoginContext& context = form.context();
    if (!context.account_connection) return false;
    db::Connection& connection = *context.account_connection;
    const kinds::DocumentKind& kind = form.document_kind();
    const InternalSteps* steps = internal_steps(kind);
    // Ends the save for a kind outside the family, which has no steps to read here or in the
    // store.
    if (!steps) return false;
    if (!form.document_number()) {
        ui::messages().info(kNoDocumentToSaveMessage);
        return false;
    }
    InternalHeaderValues values{header_text(form, forms::kNumberColumn), ""};
    if (values.number.empty()) return false;
    if (!steps->spread_amount_column.empty()) values.spread_amount = header_text(form, steps->spread_amount_column);

    try {
        // The posting state is asked of the database, so a document posted from another window
        // since this one showed it is refused as well.
        if (kinds::document_is_posted(connection, kind, values.number)) {
            ui::messages().info(kPostedNoSaveMessage);
            return false;
        }
        if (!document_still_stored(form, values.number)) return false;
        form.rebind_lines();
        {
            // The busy scope closes before the lines are bound again and the success message
            // appears, and also when the header check returns early.
            forms::DocumentBusy busy(form);
            if (!validate_document_header(form)) return false;
            forms::HeaderValues header = forms::read_header_values(form);
            const rules::RuleOutcome changes =
                store_internal_document(forms::rule_context(context), kind, header, lines_shown(form), values);
            forms::show_rule_outcome(changes, form);
            forms::show_header_values(form, header);
        }
        form.rebind_lines();
        ui::messages().info(kSavedMessage);
        return true;
    } catch (const InternalSaveRefused& refusal) {
        // This refusal comes before the lines are updated, so they are not bound again as they are
        // after a failed write.
        if (refusal.plain())
            ui::messages().plain(refusal.what());
        else
            ui::messages().info(refusal.what());
        return false;
    } catch (const rules::HeaderTotalsRefused& refusal) {
        ui::messages().info(refusal.what());
        return false;
    } catch (const db::WriteRefused& refusal) {
        ui::messages().info(refusal.what());
        form.rebind_lines();
        return false;
    } catch (const std::exception& e) {
        // The general handler has to stay last: InternalSaveRefused is a std::runtime_error and
        // would otherwise be reported as a failed save.
        ui::messages().info("保存失败,单据没有保存:\n" + std::string(e.what()));
        form.rebind_lines();
        return false;
    }
}

}  // namespace morvantis::documents
