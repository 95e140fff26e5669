/*
 * Supplies the expense part of a save whose sequence is run by documents::save_document_with, and
 * beside it the line-delete check and the voucher action. The steps read the number, test for a
 * booked voucher, store the document and tell what was cut or refused. The voucher action saves
 * through the window, reads the stored total, asks the user, lets the ledger make the voucher and
 * loads the document again.
 */
#include "finance/documents/windows/expense_save_actions.h"

#include <string>
#include <utility>
#include <vector>

#include "common/date_text.h"
#include "common/decimal.h"
#include "common/text.h"
#include "documents/windows/business_document_window.h"
#include "documents/document_messages.h"
#include "documents/windows/document_save_steps.h"
#include "finance/documents/expense_kinds.h"
#include "finance/documents/expense_save.h"
#include "forms/document_form.h"
#include "forms/records/header_values.h"
#include "kinds/document_kind.h"
#include "ledger/voucher_makers/line_voucher.h"
#include "platform/db/connection.h"
#include "platform/ui/messages.h"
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

// Holds the state of one save between its steps. read_header has to run before may_change and
// store, which both dereference kind_; store has to run before tell_after_store, which reads the
// notices it left.
class ExpenseSave : public documents::FamilySave {
public:
    std::optional<std::string> read_header(forms::DocumentForm& form) override {
        kind_ = &form.document_kind();
        // nullopt ends the save; here it comes without a message, while a missing number below is
        // told first.
        if (!expense_steps(*kind_)) return std::nullopt;
        std::string number = documents::header_text(form, forms::kNumberColumn);
        if (!form.document_number() || number.empty()) {
            ui::messages().plain(kNoExpenseDocumentToSaveMessage);
            return std::nullopt;
        }
        return number;
    }
    bool may_change(db::Connection& connection, const std::string& number) override {
        return tell_if_locked(connection, *kind_, number);
    }
    bool prepare(forms::DocumentForm& form) override {
        // Binds the lines again ahead of the store; the constant true means this step does not
        // stop a save.
        form.rebind_lines();
        return true;
    }
    rules::RuleOutcome store(forms::DocumentForm& form, const rules::RuleContext& context, forms::HeaderValues& header,
                             bool lines_shown, const std::string& number) override {
        // The limit's month is the header's date, the working date without one.
        const CivilDate claim_date =
            parse_date(documents::header_text(form, kExpenseDateColumn)).value_or(form.context().work_date);
        // The header is changed in place for the window to show. An ExpenseSaveRefused thrown here
        // is the one tell_refusal recognises.
        ExpenseSaveResult result = store_expense_document(context, *kind_, header, lines_shown, number, claim_date);
        // Kept for tell_after_store, because no message may be shown while the store's transaction
        // is open.
        limit_notices_ = std::move(result.limit_notices);
        // The move is written out because a member of a local object, unlike the local itself, is
        // not moved by a plain return.
        return std::move(result.changes);
    }
    void tell_after_store() override {
        for (const std::string& notice : limit_notices_) ui::messages().info(notice);
    }
    bool tell_refusal(const std::exception& error) override {
        // The pointer form of dynamic_cast gives null for other exception types, so those return
        // false and are left for the caller to tell.
        auto* refusal = dynamic_cast<const ExpenseSaveRefused*>(&error);
        if (refusal) ui::messages().info(refusal->what());
        return refusal != nullptr;
    }
    // A refused write is a failed save here, as any other error of the store.
    bool tells_write_refusal() const override { return false; }

private:
    // Not owned: it points at the form's own kind, which must outlive the save.
    const kinds::DocumentKind* kind_ = nullptr;
    std::vector<std::string> limit_notices_;
};

}  // namespace

bool save_expense_document(forms::DocumentForm& form) {
    // A new object for each save, so no notices are carried over from an earlier one.
    ExpenseSave save;
    return documents::save_document_with(form, save);
}

bool expense_line_delete_allowed(forms::DocumentForm& form) {
    session::LoginContext& context = form.context();
    if (!context.account_connection || !expense_steps(form.document_kind())) return false;
    auto number = form.document_number();
    // A blank number passes without a database read; otherwise the trimmed number is the key of
    // the voucher test.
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
    {
        // Right after 存盘 the document on the window is the one stored: the
        // save, still needed for the totals of lines typed since, says
        // nothing before the question.
        forms::TellsSaved told(window, window.has_unsaved_changes());
        // The block ends `told` right after the save, so it does not reach the messages that
        // follow.
        if (window.save() != documents::SaveOutcome::Saved) return;
    }
    const std::string number = documents::header_text(window, forms::kNumberColumn);
    // Read from the table, not from the window, because the store computes zje from the stored
    // lines. The table name cannot be a bound parameter and is quoted instead.
    const Decimal total =
        connection
            .scalar("select zje from " + connection.quote_identifier(kind.header_table) + " where dh = ?", {number})
            .decimal_or_zero();
    // Only an exact 0 stops here: lines of 120 and -120 are refused, a total of -80 is not.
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
    // Number N1 of kind K gives the summary 转N1K.
    request.summary = "转" + number + kind.kind;
    request.number_prefix = std::string(steps->voucher_prefix);
    request.lines_on_debit = steps->lines_on_debit;
    request.maker = trim(context.current_user);
    // The question goes along as a callback; the ledger code calls it if it needs the answer.
    const ledger::MakeResult result = ledger::make_voucher_from_lines(
        connection, request, [] { return ui::messages().ask_yes_no(ledger::kReplaceVoucherQuestion); });
    if (!result.message.empty()) ui::messages().info(result.message);
    // Runs after a message of refusal as well as after success, so the window shows the stored
    // state in either case.
    window.load_document(number);
}

}  // namespace morvantis::finance
