/*
 * Gives the shared document window its expense behaviour through a DocumentFamily. An account
 * reaches a line in two ways: a typed code is looked up through the kind's line procedure, or the
 * picker writes its choice through CurrentLineTarget. Save, line delete, tidy and voucher are
 * passed on to free functions. The family object holds no data, so one constant instance can serve
 * several windows.
 */
#include "finance/documents/windows/expense_family.h"

#include <QPushButton>

#include "common/text.h"
#include "documents/windows/business_document_window.h"
#include "documents/windows/document_family.h"
#include "finance/documents/windows/expense_save_actions.h"
#include "finance/documents/expense_kinds.h"
#include "finance/documents/expense_tidy.h"
#include "forms/goods_fill.h"
#include "kinds/document_kind.h"
#include "ledger/accounts/windows/account_picker.h"
#include "ledger/accounts/windows/expense_account_picker.h"
#include "platform/ui/window_action.h"
#include "rules/rule_host.h"
#include "session/login_context.h"

namespace morvantis::finance {

namespace {

// The picked account goes into the window's current line: its code and
// name, and no category.
class CurrentLineTarget : public ledger::AccountPickTarget {
public:
    explicit CurrentLineTarget(documents::BusinessDocumentWindow& window) : window_(window) {}

    void account_picked(const ledger::PickedAccount& account) override {
        rules::LineHost* line = window_.lines();
        // Without a current line the pick is dropped, as there is nothing to write it to.
        if (!line || !line->has_current_line()) return;
        forms::assign_line_value(*line, "科目代码", db::Value(account.code));
        forms::assign_line_value(*line, "费用项目", db::Value(account.name));
        // The category is emptied so that one left from an earlier account does not stand beside
        // the new one.
        forms::assign_line_value(*line, "费用类别", db::Value(std::string()));
        if (forms::store_filled_line(*line) == forms::FillOutcome::Filled) window_.refresh_lines();
    }

private:
    documents::BusinessDocumentWindow& window_;
};

class ExpenseFamily : public documents::DocumentFamily {
public:
    // The voucher button, where the posting buttons of other kinds stand.
    void add_controls(documents::BusinessDocumentWindow& window) const override {
        QPushButton* button = window.add_voucher_button();
        // The window is also the context object of the connection: Qt drops the connection when
        // the window is destroyed, so the captured reference is not used after that.
        QObject::connect(button, &QPushButton::clicked, &window,
                         ui::window_action([&window] { make_expense_voucher(window); }));
    }

    bool fill_line_from_code(documents::BusinessDocumentWindow& window, const std::string& code,
                             forms::CodeEntry entry) const override {
        session::LoginContext& context = window.context();
        if (!context.account_connection) return false;
        rules::LineHost* line = window.lines();
        // The query below takes the name of field 0, so a line without fields has to stop here.
        if (!line || line->line_field_count() == 0) return false;
        auto query = forms::goods_query(*context.account_connection, window.document_kind().line_procedure,
                                        trim(line->line_field_name(0)),
                                        {{kAccountLookupColumn, forms::typed_code(code)}});
        // Without a query the && ends the call with false before the line is touched.
        return query && forms::fill_line_from_goods(context, *line, *query, {}, entry) == forms::FillOutcome::Filled;
    }

    // Builds the lookup of fill_line_from_code with the same arguments but returns its statement
    // without running it. The two must be changed together, or the batch would read something
    // other than what the fill asks for. An empty list means there is nothing to read.
    std::vector<db::Connection::BatchStatement> code_reads(documents::BusinessDocumentWindow& window,
                                                           const std::string& code) const override {
        session::LoginContext& context = window.context();
        rules::LineHost* line = window.lines();
        if (!context.account_connection || !line || line->line_field_count() == 0) return {};
        auto query = forms::goods_query(*context.account_connection, window.document_kind().line_procedure,
                                        trim(line->line_field_name(0)),
                                        {{kAccountLookupColumn, forms::typed_code(code)}});
        if (!query) return {};
        auto [sql, params] = forms::goods_record_select(*context.account_connection, *query);
        return {{std::move(sql), std::move(params)}};
    }

    void open_goods_picker(documents::BusinessDocumentWindow& window) const override {
        // The target lives on the stack of this call, so a pick has to arrive before
        // pick_expense_account returns.
        CurrentLineTarget target(window);
        ledger::pick_expense_account(window.context(), target, &window);
    }

    documents::SaveOutcome save(documents::BusinessDocumentWindow& window) const override {
        // Each false becomes Refused, a failed store as well as a refusal; the caller cannot tell
        // them apart from this value.
        return save_expense_document(window) ? documents::SaveOutcome::Saved : documents::SaveOutcome::Refused;
    }

    bool ready_to_delete_line(documents::BusinessDocumentWindow& window) const override {
        return expense_line_delete_allowed(window);
    }

    void tidy_documents(db::Connection& connection, const kinds::DocumentKind& kind) const override {
        tidy_expense_documents(connection, kind);
    }

    bool unpost_asks_access_code(const kinds::DocumentKind&) const override { return false; }
};

}  // namespace

const documents::DocumentFamily& expense_family() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid for windows that hold on to it.
    static const ExpenseFamily family;
    return family;
}

}  // namespace morvantis::finance
