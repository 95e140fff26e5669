/*
 * Carries the save, line-delete and voucher actions of an expense document from the click to the
 * message. The save reads the header off the form, checks it, hands it to store_expense_document
 * and puts the returned values back on the form. The voucher action begins with the window's own
 * save, then works from what the tables hold. Save and line delete share one test for a booked
 * voucher.
 */
#include "finance/documents/expense_save_actions.h"

#include <string>

#include "common/date_text.h"
#include "common/decimal.h"
#include "common/text.h"
#include "documents/business_document_window.h"
#include "documents/document_messages.h"
#include "documents/document_save_steps.h"
#include "finance/documents/expense_kinds.h"
#include "finance/documents/expense_save.h"
#include "forms/document_busy.h"
#include "forms/document_form.h"
#include "forms/records/header_values.h"
#include "forms/rule_messages.h"
#include "kinds/document_kind.h"
#include "ledger/close/line_voucher.h"
#include "platform/db/connection.h"
#include "platform/ui/messages.h"
#include "rules/field_rules.h"
#include "session/login_context.h"

namespace morvantis::finance {

namespace {

// The header column of the document's date (the limits' month).
constexpr const char* kExpenseDateColumn = "rq";

// The refusal of a document whose own voucher is in the books, told; true
// when the document may change.
bool tell_if_locked(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number) {
    if (auto refusal = expense_document_locked(connection, kind, number)) {
        ui::messages().info(*refusal);
        return false;
    }
    return true;
}

}  // namespace

bool save_expense_document(forms::DocumentForm& form) {
    session::LoginContext& context = form.context();
    if (!context.account_connection) return false;
    db::Connection& connection = *context.account_connection;
    const kinds::DocumentKind& kind = form.document_kind();
    // A null from expense_steps means the kind has no expense constants; the save then ends
    // without a message.
    if (!expense_steps(kind)) return false;
    const std::string number = documents::header_text(form, forms::kNumberColumn);
    // Both must be present: the number the form holds for its document and the number read from
    // the header field, which is the one used as key below.
    if (!form.document_number() || number.empty()) {
        ui::messages().plain(kNoExpenseDocumentToSaveMessage);
        return false;
    }
    try {
        // Tested here so that a booked document is refused before the header checks run. The store
        // tests again within its transaction, since the voucher can be posted between the two.
        if (!tell_if_locked(connection, kind, number)) return false;
        if (!documents::document_still_stored(form, number)) return false;
        form.rebind_lines();
        // Declared outside the block because the limit notices are told after the busy scope has
        // ended.
        ExpenseSaveResult result;
        {
            forms::DocumentBusy busy(form);
            if (!documents::validate_document_header(form)) return false;
            forms::HeaderValues header = forms::read_header_values(form);
            // The limit's month is the header's date, the working date without one.
            const CivilDate claim_date =
                parse_date(documents::header_text(form, kExpenseDateColumn)).value_or(context.work_date);
            // The header goes in by reference and comes back as the window is to show it, hence
            // the show_header_values call afterwards.
            result = store_expense_document(forms::rule_context(context), kind, header,
                                            documents::lines_shown(form), number, claim_date);
            forms::show_rule_outcome(result.changes, form);
            forms::show_header_values(form, header);
        }
        form.rebind_lines();
        for (const std::string& notice : result.limit_notices) ui::messages().info(notice);
        ui::messages().info(documents::kSavedMessage);
        return true;
    } catch (const ExpenseSaveRefused& refusal) {
        // This handler and the next stand before std::exception, which would otherwise catch their
        // types too and put the failure prefix before a plain refusal.
        ui::messages().info(refusal.what());
        return false;
    } catch (const rules::HeaderTotalsRefused& refusal) {
        ui::messages().info(refusal.what());
        return false;
    } catch (const std::exception& e) {
        ui::messages().info("保存失败,单据没有保存:\n" + std::string(e.what()));
        // The two refusals above leave the lines as they are; this path binds them again after the
        // message.
        form.rebind_lines();
        return false;
    }
}

bool expense_line_delete_allowed(forms::DocumentForm& form) {
    session::LoginContext& context = form.context();
    if (!context.account_connection || !expense_steps(form.document_kind())) return false;
    auto number = form.document_number();
    if (!number || trim(*number).empty()) return true;  // nothing stored to protect
    return tell_if_locked(*context.account_connection, form.document_kind(), trim(*number));
}

void make_expense_voucher(documents::BusinessDocumentWindow& window) {
    session::LoginContext& context = window.context();
    if (!context.account_connection) return;
    db::Connection& connection = *context.account_connection;
    const kinds::DocumentKind& kind = window.document_kind();
    const ExpenseSteps* steps = expense_steps(kind);
    if (!steps) return;
    // The save has to come first: it writes zje from the stored lines, and the query below reads
    // that column.
    if (window.save() != documents::SaveOutcome::Saved) return;
    const std::string number = documents::header_text(window, forms::kNumberColumn);
    const Decimal total =
        connection
            .scalar("select zje from " + connection.quote_identifier(kind.header_table) + " where dh = ?", {number})
            .decimal_or_zero();
    // The sum is tested, not the number of lines: lines of 300 and -300 give 0 and stop here,
    // while a total of -50 goes on to the question.
    if (total.is_zero()) {
        ui::messages().info(kNoVoucherDataMessage);
        return;
    }
    if (!ui::messages().ask_yes_no(kMakeVoucherQuestion)) return;

    ledger::LineVoucherRequest request;
    request.header_table = kind.header_table;
    request.lines_table = kind.lines_table;
    request.document_number = number;
    request.form_name = kind.kind;
    request.voucher_type = std::string(steps->voucher_type);
    // For number N1 and kind K the summary reads 转N1K.
    request.summary = "转" + number + kind.kind;
    request.number_prefix = std::string(steps->voucher_prefix);
    request.lines_on_debit = steps->lines_on_debit;
    request.maker = trim(context.current_user);
    // The replace question is passed as a callback, so the ledger code decides whether it is
    // asked.
    const ledger::MakeResult result = ledger::make_voucher_from_lines(
        connection, request, [] { return ui::messages().ask_yes_no(ledger::kReplaceVoucherQuestion); });
    if (!result.message.empty()) ui::messages().info(result.message);
    window.load_document(number);
}

}  // namespace morvantis::finance
