#include "documents/posting/document_posting.h"

#include "common/text.h"
#include "documents/posting/document_posting_stock.h"
#include "documents/posting/posting_refused.h"
#include "kinds/document_kind.h"
#include "kinds/posting_state.h"
#include "ledger/voucher_makers/generated_voucher.h"
#include "ledger/vouchers/voucher_store.h"
#include "platform/db/connection.h"

namespace morvantis::documents {

namespace {

// The claim of the document: its stored state, read under the steps' locks
// with the document itself locked against its other writers.
void check_posting_state(const std::optional<std::string>& state, const kinds::DocumentKind& kind,
                         const std::string& number, PostingAction action) {
    if (!state)
        throw PostingRefused(PostingRefused::Reason::NoDocument, "找不到单号为" + number + "的" + kind.kind + "！");
    if (action == PostingAction::Post && kinds::is_posted_state(*state))
        throw PostingRefused(PostingRefused::Reason::AlreadyPosted, kAlreadyPostedMessage);
    if (action == PostingAction::Unpost && !kinds::is_posted_state(*state))
        throw PostingRefused(PostingRefused::Reason::NotPosted, kNotPostedMessage);
}

// The operator's issue cost for `goods`; a typed cost too large to be
// stored is the driver's refusal.
void ask_issue_cost(stock::IssueCostAnswers& costs, const std::string& goods) {
    try {
        costs.ask(goods);
    } catch (const stock::StockRefused& refused) {
        throw PostingRefused(refused);
    }
}

}  // namespace

bool batch_repost_access_granted(const std::optional<std::string>& answer) {
    return answer && *answer == kBatchRepostAccessCode;
}

bool PostingAnswers::replaces(const std::string& voucher) const {
    auto answer = replacements.find(voucher);
    return answer != replacements.end() && answer->second;
}

PostingSteps posting_steps_of(const kinds::DocumentKind& kind) {
    PostingSteps steps;
    if (kind.stock) steps.push_back(stock_posting_step());
    if (kind.vouchers) steps.push_back(voucher_posting_step());
    return steps;
}

PostingAnswers ask_posting_questions(db::Connection& connection, const kinds::DocumentKind& kind,
                                     const std::string& number, const stock::IssueCostPrompt& ask_cost,
                                     const ledger::ReplaceQuestion& ask_replace) {
    db::require_writable(connection);
    PostingAnswers answers;
    answers.ask_cost = ask_cost;
    VoucherPlan plan = plan_vouchers(connection, kind, number);
    for (const std::string& voucher : plan.deleted)
        if (auto booked = ledger::voucher_booked_state(connection, voucher))
            throw DocumentPostingRefused(ledger::booked_voucher_refusal(voucher, *booked, "不能删除！"));
    for (const std::string& voucher : plan.made) {
        if (!ledger::voucher_exists(connection, voucher)) continue;
        if (auto booked = ledger::voucher_booked_state(connection, voucher))
            throw DocumentPostingRefused(ledger::booked_voucher_refusal(voucher, *booked));
        answers.replacements[voucher] = ask_replace && ask_replace();
    }
    return answers;
}

PostingOutcome run_posting(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number,
                           PostingAction action, const std::string& user, const PostingAnswers& answers,
                           const PostingSteps& steps) {
    // Before the claim and the steps' guards: an archive refuses every
    // posting alike, whatever the document's vouchers are.
    db::require_writable(connection);
    stock::IssueCostAnswers costs(answers.ask_cost);
    const char* state = action == PostingAction::Unpost ? kinds::kNotPosted : kinds::kPosted;
    PostingRun run{connection, kind, trim(number), action, user, answers, costs, connection.in_transaction(), state};
    std::vector<std::string> tables{kind.header_table, kind.lines_table};
    for (const auto& step : steps)
        for (std::string& table : step->tables()) tables.push_back(std::move(table));
    for (;;) {
        // The tables described with the begin (on the server in its round
        // trip, with the writers' share), for the state check and the steps.
        db::Transaction transaction(connection, tables);
        for (const auto& step : steps) step->lock(connection);
        try {
            // The claim and what the steps read first, together (one round
            // trip on the server, with the locks).
            std::vector<db::Connection::BatchStatement> reads{
                kinds::locked_posting_state_select(connection, kind, run.number)};
            std::vector<std::size_t> firsts;
            for (const auto& step : steps) {
                firsts.push_back(reads.size());
                for (auto& read : step->first_reads(run)) reads.push_back(std::move(read));
            }
            std::vector<db::ResultSet> read = connection.query_batch(reads);
            check_posting_state(kinds::posting_state_of(read.front()), kind, run.number, action);
            costs.restart();
            for (std::size_t i = 0; i < steps.size(); ++i) {
                const auto first = read.begin() + static_cast<std::ptrdiff_t>(firsts[i]);
                const auto last = i + 1 < steps.size() ? read.begin() + static_cast<std::ptrdiff_t>(firsts[i + 1])
                                                       : read.end();
                steps[i]->prepare_from(run, {std::make_move_iterator(first), std::make_move_iterator(last)});
            }
        } catch (const PostingRefused&) {
            transaction.commit();  // nothing written: only the reads end
            throw;
        } catch (const stock::StockRefused& refused) {
            transaction.commit();
            throw PostingRefused(refused);
        } catch (const DocumentPostingRefused&) {
            transaction.commit();
            throw;
        } catch (const db::DefinitionsChanged&) {
            // A table changed since its definition was kept, or under a
            // statement: the transaction rolls back and the posting begins
            // again on the definitions read anew. Inside a caller's
            // transaction, which can only roll back now, the caller decides.
            if (run.ask_now) throw;
            continue;
        } catch (const stock::IssueCostWanted& wanted) {
            transaction.commit();  // nothing written: ask with the stock book free
            ask_issue_cost(costs, wanted.goods);
            continue;
        }
        PostingOutcome outcome;
        try {
            for (const auto& step : steps) step->write(run, outcome);
            kinds::write_posting_state(connection, kind, run.number, state, outcome.state_written);
            transaction.commit();
        } catch (const db::DefinitionsChanged&) {
            // A table first met by the writes changed: nothing of them is kept.
            if (run.ask_now) throw;
            continue;
        }
        return outcome;
    }
}

PostingOutcome post_document(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number,
                             const std::string& user, const PostingAnswers& answers) {
    return run_posting(connection, kind, number, PostingAction::Post, user, answers, posting_steps_of(kind));
}

PostingOutcome repost_document(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number,
                               const std::string& user, const PostingAnswers& answers) {
    return run_posting(connection, kind, number, PostingAction::Repost, user, answers, posting_steps_of(kind));
}

PostingOutcome unpost_document(db::Connection& connection, const kinds::DocumentKind& kind,
                               const std::string& number) {
    return run_posting(connection, kind, number, PostingAction::Unpost, {}, {}, posting_steps_of(kind));
}

}  // namespace morvantis::documents
