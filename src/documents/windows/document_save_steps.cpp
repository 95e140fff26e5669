/*
 * Carries a window's save from the first guards to the last message. save_document_with turns away
 * a missing or read-only connection and a header the family refuses, then hands
 * save_stored_document a WindowSaveSteps object to call back. That object passes the family's
 * questions on to FamilySave and does the window's part itself: field rules, busy state, shown
 * values and messages. Errors thrown on the way end in the catch clauses, which return false.
 */
#include "documents/windows/document_save_steps.h"

#include "common/text.h"
#include "documents/document_messages.h"
#include "documents/document_save.h"
#include "forms/document_busy.h"
#include "forms/document_form.h"
#include "forms/records/document_header.h"
#include "forms/refusal_at_field.h"
#include "forms/rule_messages.h"
#include "kinds/document_kind.h"
#include "kinds/field_refusal.h"
#include "kinds/posting_state.h"
#include "platform/db/errors.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/messages.h"
#include "platform/ui/read_only_refusal.h"
#include "rules/field_rules.h"
#include "session/login_context.h"

namespace morvantis::documents {

std::string header_text(const forms::DocumentForm& form, std::string_view column) {
    return trim(form.text_of_column(std::string(column)));
}

bool lines_shown(forms::DocumentForm& form) {
    rules::LineHost* lines = form.lines();
    // A form without a line host gives null here and counts as showing no lines.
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

// True means stop, the opposite sense of may_change_unless_posted, where true lets the save go on.
bool tell_if_no_document(forms::DocumentForm& form) {
    if (form.document_number()) return false;
    ui::messages().info(kNoDocumentToSaveMessage);
    return true;
}

bool may_change_unless_posted(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number) {
    std::optional<std::string> refusal = posted_save_refusal(connection, kind, number);
    if (refusal) ui::messages().info(*refusal);
    return !refusal;
}

namespace {

void tell_failed_save(const std::string& why) { ui::messages().info("保存失败,单据没有保存:\n" + why); }

// The window's side of the save's steps: the family's, the header's field
// rules over the window's fields, the window busy from the header's checks
// on, the outcome and the header as stored shown.
class WindowSaveSteps : public DocumentSaveSteps {
public:
    WindowSaveSteps(forms::DocumentForm& form, FamilySave& family) : form_(form), family_(family) {}

    std::vector<db::Connection::BatchStatement> reads_ahead(db::Connection& connection) override {
        return family_.reads_ahead(connection);
    }
    bool may_change(db::Connection& connection, const std::string& number) override {
        return family_.may_change(connection, number);
    }
    void tell_not_stored(const std::string& refusal) override { ui::messages().info(refusal); }
    bool prepare() override { return family_.prepare(form_); }
    bool check_header() override {
        // Held in a member so that the busy state outlasts this call and covers the line checks
        // and the store.
        busy_.emplace(form_);
        return validate_document_header(form_);
    }
    bool check_lines(db::Connection& connection) override { return family_.check_lines(connection); }
    void store(const std::string& number) override {
        // Both conditions must hold. This path returns before the header values are read, so the
        // lines are not bound again and tell_after_store is not called.
        if (form_.stores_only_changes() && form_.stored_unchanged()) {
            // Stored as shown: a store would write what is there.
            if (!family_.busy_to_the_end()) busy_.reset();
            if (form_.tells_saved()) ui::messages().info(kSavedMessage);
            return;
        }
        // One set of values serves the whole step: the family's store gets it by reference, and
        // whatever it changes there is what show_header_values puts on the window.
        forms::HeaderValues header = forms::read_header_values(form_);
        // The lines shown again read what the store commits, with its commit.
        form_.reread_lines_with_commit();
        const rules::RuleOutcome changes =
            family_.store(form_, forms::rule_context(form_.context()), header, lines_shown(form_), number);
        forms::show_rule_outcome(changes, form_);
        forms::show_header_values(form_, header);
        // Ended before the lines are bound again, unless the family wants it longer; then it lasts
        // until the steps object is destroyed.
        if (!family_.busy_to_the_end()) busy_.reset();
        form_.rebind_lines();
        family_.tell_after_store();
        if (form_.tells_saved()) ui::messages().info(kSavedMessage);
    }

private:
    forms::DocumentForm& form_;
    FamilySave& family_;
    // Empty until check_header fills it, so a save refused earlier never turns the window busy.
    std::optional<forms::DocumentBusy> busy_;
};

}  // namespace

bool save_document_with(forms::DocumentForm& form, FamilySave& family) {
    session::LoginContext& context = form.context();
    // Without an account connection the save ends with nothing told.
    if (!context.account_connection) return false;
    db::Connection& connection = *context.account_connection;
    if (ui::tell_if_read_only(connection)) return false;
    const std::optional<std::string> read = family.read_header(form);
    if (!read) return false;
    try {
        // Local to the try block: when a step throws, this object and the busy state it holds are
        // gone before a catch clause shows its message.
        WindowSaveSteps steps(form, family);
        return save_stored_document(connection, form.document_kind(), *read, steps);
    } catch (const rules::HeaderTotalsRefused& refusal) {
        // Only the message is shown; the lines are not bound again, unlike after a refused write.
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
        // The family is asked only about errors the two clauses above did not take. Once it has
        // told its refusal, the focus moves to the named field and the lines stay as they are.
        if (family.tell_refusal(e)) {
            forms::focus_column_field(form, kinds::field_column_of(e));
            return false;
        }
        tell_failed_save(e.what());
        form.rebind_lines();
        return false;
    }
}

}  // namespace morvantis::documents
