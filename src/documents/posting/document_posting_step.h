#pragma once
// One step of the document posting driver (document_posting.h): the part of
// a posting that one facet of the kind owns (its stock, its vouchers; cash
// and receivables can join the same way). The driver opens the transaction,
// takes each step's lock, reads the posting state together with what the
// steps read first (first_reads: one round trip on the server), checks the
// state, prepares every step (reads and refusals, nothing written), then
// writes every step and the posting state, and commits. A step neither opens a transaction, nor
// reads the posting state, nor asks or shows anything; it writes the state
// only along with its own update of the same rows (PostingRun::state), and
// says so in PostingOutcome::state_written, so that the driver writes the
// rest.
#include <map>
#include <string>
#include <vector>

#include "kinds/posting_state.h"
#include "platform/db/connection.h"
#include "stock/stock_posting.h"

namespace morvantis::kinds {
struct DocumentKind;
}

namespace morvantis::documents {

// Post: a document not posted; Repost: the batch re-post, whatever its
// state; Unpost: a posted document.
enum class PostingAction { Post, Repost, Unpost };

// The operator's answers to a posting, asked before its transaction begins:
// the issue-cost question (asked by the driver, with no lock held, when a
// line first issues at a cost of 0), and whether each stored voucher the
// posting would make again is to be replaced.
struct PostingAnswers {
    stock::IssueCostPrompt ask_cost;
    std::map<std::string, bool> replacements;

    // Yes for a voucher the operator agreed to replace; a voucher stored
    // only after the question is kept.
    bool replaces(const std::string& voucher) const;
};

// What a posting did: the stock step's figures and the messages to show
// once the transaction has committed (the vouchers' closing messages).
struct PostingOutcome {
    stock::PostingResult stock;
    std::vector<std::string> messages;
    // The rows the steps wrote the posting state into.
    kinds::PostingStateRows state_written;
};

// One run of the driver, as its steps see it.
struct PostingRun {
    db::Connection& connection;
    const kinds::DocumentKind& kind;
    std::string number;  // trimmed
    PostingAction action;
    std::string user;
    const PostingAnswers& answers;
    stock::IssueCostAnswers& costs;
    // Inside a caller's transaction the driver cannot let go of its reads
    // to ask: the issue cost is asked while planning.
    bool ask_now = false;
    // The posting state the run leaves the document in (kinds::kPosted or
    // kinds::kNotPosted).
    const char* state = nullptr;
};

class PostingStep {
public:
    virtual ~PostingStep() = default;
    // The tables its statements read or write besides the document's own,
    // whose definitions the driver's transaction begins with
    // (db::Connection::begin(tables)), so that a change of one by another
    // client makes the posting begin again before anything of it runs.
    virtual std::vector<std::string> tables() const { return {}; }
    // First in the driver's transaction: the locks of the tables it writes.
    virtual void lock(db::Connection& connection) = 0;
    // Reads what the step needs and throws its refusals; writes nothing. May
    // throw stock::IssueCostWanted, after which the driver starts again.
    virtual void prepare(const PostingRun& run) = 0;
    // The selects the step reads first, which the driver sends with its read
    // of the posting state in one batch, and whose results it hands to
    // prepare_from in their order. None by default.
    virtual std::vector<db::Connection::BatchStatement> first_reads(const PostingRun&) { return {}; }
    // prepare, given the results of first_reads. By default prepare itself.
    virtual void prepare_from(const PostingRun& run, std::vector<db::ResultSet>) { prepare(run); }
    // Writes what prepare planned; adds its figures and messages.
    virtual void write(const PostingRun& run, PostingOutcome& outcome) = 0;
};

}  // namespace morvantis::documents
