/*
 * Posts and unposts the document on a window and runs the batch repost, with the questions and
 * messages these need. A post goes in steps: ask the reads ahead, see whether the document was
 * posted meanwhile, check and ask, post, then load the document again as stored. The posting
 * service does the work and throws when it refuses; the functions here turn that into a message.
 * The trimmed document number is the key handed to the service.
 */
#include "documents/windows/document_posting_actions.h"

#include <QLabel>

#include "common/text.h"
#include "documents/posting/batch_repost.h"
#include "documents/posting/document_posting.h"
#include "documents/windows/document_save_steps.h"
#include "forms/document_busy.h"
#include "forms/document_form.h"
#include "forms/document_window.h"
#include "forms/records/document_header.h"
#include "forms/refusal_at_field.h"
#include "kinds/document_kind.h"
#include "kinds/field_refusal.h"
#include "kinds/posting_state.h"
#include "kinds/stock_facet.h"
#include "kinds/voucher_facet.h"
#include "platform/db/connection.h"
#include "platform/ui/messages.h"
#include "platform/ui/read_only_refusal.h"
#include "session/access_code.h"
#include "session/login_context.h"

namespace morvantis::documents {

namespace {

// Wraps the input box as a callback, so the posting service can ask for the cost of a model
// without knowing the windows. The text typed goes back unchanged.
stock::IssueCostPrompt ask_cost_in_input_box() {
    return [](const std::string& model) {
        return ui::messages().input(stock::kIssueCostTitle, stock::issue_cost_prompt(model), "");
    };
}

ledger::ReplaceQuestion ask_replace_in_question_box() {
    return [] { return ui::messages().ask_yes_no(ledger::kReplaceVoucherQuestion); };
}

void show_all(const std::vector<std::string>& messages) {
    for (auto& message : messages)
        if (!message.empty()) ui::messages().info(message);
}

}  // namespace

namespace {

// The reads of the checks before the posting's question, asked for ahead.
void ask_ahead_for_questions(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number) {
    connection.prefetch(kinds::posting_state_select(connection, kind, number));
    for (db::Connection::BatchStatement& read : voucher_reads(connection, kind, number))
        connection.prefetch(std::move(read));
}

}  // namespace

// The reads are taken by value because they are moved into the connection. Without a number or an
// open account nothing is asked for.
void ask_ahead_before_posting(forms::DocumentForm& form, std::vector<db::Connection::BatchStatement> reads) {
    session::LoginContext& context = form.context();
    auto number = form.document_number();
    if (!number || !context.account_connection) return;
    db::Connection& connection = *context.account_connection;
    const std::string dh = trim(*number);
    try {
        ask_ahead_for_questions(connection, form.document_kind(), dh);
        connection.prefetch(forms::document_header_exists_select(connection, form.document_kind(), dh));
        for (db::Connection::BatchStatement& read : reads) connection.prefetch(std::move(read));
        connection.send_held();
    } catch (const std::exception&) {
        // The checks read the usual way.
    }
}

// True means the post must stop and the reason has been told, which covers a failed read as well
// as a document found posted. False lets the post go on.
bool tell_posted_since_read(forms::DocumentForm& form) {
    session::LoginContext& context = form.context();
    auto number = form.document_number();
    // A document already shown as posted is no news and gives false; post_from_window tests the
    // stored state itself.
    if (!number || !context.account_connection || kinds::is_posted_state(header_text(form, kinds::kPostingStateColumn))) return false;
    const std::string dh = trim(*number);
    try {
        if (!kinds::document_is_posted(*context.account_connection, form.document_kind(), dh)) return false;
    } catch (const std::exception& e) {
        ui::messages().info(std::string("入帐失败,单据没有入帐:\n") + e.what());
        return true;
    }
    ui::messages().info(documents::kAlreadyPostedMessage);
    form.load_document(dh);
    return true;
}

// The order matters: the posted state is tested before the user is asked to confirm, and the
// vouchers before the cost and replace questions, so that nobody answers questions for a document
// already known to be refused.
bool post_from_window(forms::DocumentForm& form) {
    session::LoginContext& context = form.context();
    const kinds::DocumentKind& kind = form.document_kind();
    auto number = form.document_number();
    if (!number || !context.account_connection) return false;
    db::Connection& connection = *context.account_connection;
    const std::string dh = trim(*number);
    try {
        // After a save that stored, the checks' reads go together.
        ask_ahead_for_questions(connection, kind, dh);
        if (kinds::document_is_posted(connection, kind, dh)) {
            ui::messages().info(documents::kAlreadyPostedMessage);
            return false;
        }
        if (!ui::messages().ask_yes_no(documents::kPostQuestion, ui::kSoftwareTitle, ui::Icon::Information))
            return false;
        if (auto problem = voucher_problem(connection, kind, dh)) {
            // kind.vouchers is dereferenced without a test, so voucher_problem must report a
            // problem only for kinds that have a voucher facet.
            forms::tell_refusal_at_field(form, *problem, kind.vouchers->account_column);
            return false;
        }
        // The questions are answered before the posting starts: post_document is given the answers
        // and no callback, so it does not wait on a box while it runs.
        PostingAnswers answers =
            ask_posting_questions(connection, kind, dh, ask_cost_in_input_box(), ask_replace_in_question_box());
        std::vector<std::string> messages;
        {
            // The block ends the busy state before the load and the boxes that follow; `messages`
            // is declared outside it so that it can be shown after the success message.
            forms::DocumentBusy busy(form);
            // The document shown again reads with the posting's commit.
            form.reread_document_with_commit();
            messages = post_document(connection, kind, dh, context.current_user, answers).messages;
        }
        form.load_document(dh);
        ui::messages().info("保存成功!");
        show_all(messages);
        return true;
    } catch (const documents::PostingRefused& refusal) {
        // This refusal is caught ahead of std::exception, because its reason decides below whether
        // the document is loaded again.
        forms::tell_refusal_at_field(form, std::string("入帐失败,单据没有入帐:\n") + refusal.what(),
                                     refusal.field_column());
        // Posted by another client while the questions were open: shown as stored.
        if (refusal.reason() == documents::PostingRefused::Reason::AlreadyPosted) form.load_document(dh);
        return false;
    } catch (const db::ReadOnlyRefused& refused) {
        // An archive: no failure, the data are only to be read.
        ui::messages().info(refused.what());
        return false;
    } catch (const std::exception& e) {
        forms::tell_refusal_at_field(form, std::string("入帐失败,单据没有入帐:\n") + e.what(), kinds::field_column_of(e));
        return false;
    }
}

// The read-only and access code tests come before the document is looked at, so a refusal there
// costs no read of its state.
bool unpost_from_window(forms::DocumentForm& form, bool ask_access_code) {
    session::LoginContext& context = form.context();
    const kinds::DocumentKind& kind = form.document_kind();
    if (context.account_connection && ui::tell_if_read_only(*context.account_connection)) return false;
    if (ask_access_code && !session::ask_access_code(context)) return false;
    auto number = form.document_number();
    if (!number || !context.account_connection) return false;
    db::Connection& connection = *context.account_connection;
    const std::string dh = trim(*number);
    try {
        // The stored state decides, not the one on screen: a document unposted elsewhere in the
        // meantime is told as not posted.
        if (!kinds::document_is_posted(connection, kind, dh)) {
            ui::messages().info(documents::kNotPostedMessage);
            return false;
        }
        if (!ui::messages().ask_yes_no(documents::kUnpostQuestion, ui::kSoftwareTitle, ui::Icon::Information))
            return false;
        {
            forms::DocumentBusy busy(form);
            unpost_document(connection, kind, dh);
        }
        form.load_document(dh);
        ui::messages().info("保存成功!");
        return true;
    } catch (const db::ReadOnlyRefused& refused) {
        ui::messages().info(refused.what());
        return false;
    } catch (const std::exception& e) {
        forms::tell_refusal_at_field(form, std::string("反入帐失败,单据没有改动:\n") + e.what(),
                                     kinds::field_column_of(e));
        return false;
    }
}

void repost_posted_documents(forms::DocumentWindow& window) {
    session::LoginContext& context = window.context();
    const kinds::DocumentKind& kind = window.document_kind();
    // The batch repost is for kinds with a stock facet; for others it returns without a message.
    if (!context.account_connection || !kind.stock) return;
    db::Connection& connection = *context.account_connection;
    if (ui::tell_if_read_only(connection)) return;
    auto answer = ui::messages().input(ui::kSoftwareTitle, documents::kBatchRepostAccessPrompt, "");
    // An answer that is not granted ends the command without a message, before the question and
    // before anything is changed.
    if (!documents::batch_repost_access_granted(answer)) return;
    if (!ui::messages().ask_yes_no(documents::kBatchRepostQuestion, ui::kSoftwareTitle, ui::Icon::Information))
        return;
    std::string last_posted;
    {
        forms::DocumentBusy busy(window);
        // The first callback refers to `window`, so `calls` must not be kept beyond this function.
        // The cost and replace questions go in as callbacks, unlike in the single post, so the run
        // can ask them as it reaches a document, with the window still busy.
        BatchRepostCalls calls{[&](const std::string& dh) {
                                   window.show_run_caption(dh);
                                   window.bind_document_recordsets(dh);
                               },
                               [](const std::string& message) { ui::messages().info(message); },
                               ask_cost_in_input_box(), ask_replace_in_question_box()};
        try {
            last_posted = repost_covered_documents(connection, kind, context.current_user, calls);
        } catch (const std::exception& e) {
            ui::messages().info("读取" + kind.kind + "失败:\n" + e.what());
            return;
        }
    }
    // The window ends on the last document the run posted.
    window.set_run_caption(last_posted);
    // An empty number means the run posted nothing: the caption is then set to empty text and no
    // document is loaded.
    if (!last_posted.empty()) window.load_document(last_posted);
}

}  // namespace morvantis::documents
