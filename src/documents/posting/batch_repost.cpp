/*
 * Goes through the posted documents one by one: the stock check comes first, then the operator's
 * questions, then the re-post, with messages passed to calls.tell. The try block wraps a single
 * document, so an exception from its work ends that document and not the loop.
 */
#include "documents/posting/batch_repost.h"

#include "common/text.h"
#include "documents/posting/document_posting.h"
#include "kinds/document_kind.h"
#include "kinds/stock_facet.h"
#include "platform/db/connection.h"
#include "stock/stock_check.h"

namespace morvantis::documents {

namespace {

void tell_all(const BatchRepostCalls& calls, const std::vector<std::string>& messages) {
    for (auto& message : messages)
        if (!message.empty()) calls.tell(message);
}

std::string batch_repost_failure(const kinds::DocumentKind& kind, const std::string& number, const std::string& why) {
    return kind.kind + number + "批量入帐失败,该单据没有改动:\n" + why;
}

}  // namespace

// calls.tell is called unchecked, also from the catch block, where a throw would end the whole
// run, so it must be set; calls.starting may be empty.
std::string repost_covered_documents(db::Connection& connection, const kinds::DocumentKind& kind,
                                     const std::string& user, const BatchRepostCalls& calls) {
    // A stock facet needs at least one pass, since the first one names the warehouse column.
    if (!kind.stock) return {};
    std::string last_posted;
    for (const std::string& dh : stock::posted_documents(connection, kind)) {
        try {
            if (calls.starting) calls.starting(dh);
            // The stock the posting issues from: the header's warehouse.
            std::string warehouse =
                trim(connection
                         .scalar("select " + connection.quote_identifier(kind.stock->passes.front().warehouse_column) +
                                     " from " + connection.quote_identifier(kind.header_table) + " where dh = ?",
                                 {dh})
                         .text());
            auto shortages = stock::check_stock(connection, stock::line_stock_needs(connection, kind, dh, warehouse));
            tell_all(calls, shortages);
            // The list decides, not its texts: an entry with empty text is not told, yet it still
            // skips the document.
            if (!shortages.empty()) continue;
            PostingAnswers answers = ask_posting_questions(connection, kind, dh, calls.ask_cost, calls.ask_replace);
            auto messages = repost_document(connection, kind, dh, user, answers).messages;
            // Set only after the re-post returned: with A and B re-posted and C short, the result
            // is B.
            last_posted = dh;
            tell_all(calls, messages);
        } catch (const std::exception& e) {
            // One document's failure leaves it as it was; the run goes on.
            calls.tell(batch_repost_failure(kind, dh, e.what()));
        }
    }
    return last_posted;
}

}  // namespace morvantis::documents
