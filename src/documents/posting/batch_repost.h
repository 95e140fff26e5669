#pragma once
// The batch re-post of a kind that posts to stock: every posted document,
// in number order, held against the stock of its header's warehouse (the
// one its posting issues from) and, when that stock covers it, posted once
// more through the driver (document_posting.h). Each document is a posting
// of its own, one transaction: a document short of stock is skipped, and
// one whose re-post fails stays as it was; the run goes on with the next.
// Between documents no transaction or lock is held, so the questions of the
// next one (ask_posting_questions, the issue cost) are asked with none. The
// window's access code, question and messages around it are
// documents/windows/document_posting_actions.h.
#include <functional>
#include <string>

#include "ledger/voucher_makers/generated_voucher.h"
#include "stock/stock_posting.h"

namespace morvantis::db {
class Connection;
}
namespace morvantis::kinds {
struct DocumentKind;
}

namespace morvantis::documents {

// What the caller does along the run.
struct BatchRepostCalls {
    // Before each document is checked (the window shows its number and
    // records); a throw here is that document's failure.
    std::function<void(const std::string& number)> starting;
    // Each message, in the order the run gives them: a skipped document's
    // shortages, a posted one's messages, a failed one's failure (the kind,
    // the number, "批量入帐失败,该单据没有改动:" and why).
    std::function<void(const std::string& message)> tell;
    stock::IssueCostPrompt ask_cost;
    ledger::ReplaceQuestion ask_replace;
};

// Runs the batch over the posted documents of `kind` as `user`; returns the
// number of the last document posted ("" when none, or for a kind that does
// not post to stock). Throws only when the list of posted documents cannot
// be read, before anything is posted.
std::string repost_covered_documents(db::Connection& connection, const kinds::DocumentKind& kind,
                                     const std::string& user, const BatchRepostCalls& calls);

}  // namespace morvantis::documents
