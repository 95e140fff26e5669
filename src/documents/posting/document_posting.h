#pragma once
// The document posting driver: posting, unposting and the batch re-post of
// a stored document, one step for each facet its kind has (the stock step
// for a stock facet, document_posting_stock.h; the voucher step for a
// voucher facet, document_posting_vouchers.h). A kind with vouchers and no
// stock posts through the same driver.
//
// Transaction: each document is one transaction (joining the caller's when
// there is one), begun with the document's tables (db::Connection::
// begin(tables), with the tables the steps read and write besides,
// PostingStep::tables): its balances, ledger rows, cost prices, vouchers and
// posting state all change or none does. Lock: first in that transaction
// every step takes the lock of the tables it writes (the stock book, the
// voucher tables), always in the order of the steps, and the posting state
// `rzzt` is read under them (with the steps' first reads, in one batch), so
// two clients cannot both post (or unpost) one document: that read is the
// claim of the document. The driver writes `rzzt` ("已入帐" / "未入帐") in the
// header and, when they keep it, the lines. When a table's definition kept
// from before changed meanwhile, or a statement met a table another client
// changed after the transaction's first statements ran
// (db::DefinitionsChanged: nothing is kept of the transaction), the driver
// begins again, on the definitions read anew and statements prepared anew;
// inside a caller's transaction it throws it on.
//
// Questions: the operator's answers are gathered before the transaction
// begins (ask_posting_questions): whether each stored voucher the posting
// would make again is to be replaced. The issue-cost question is asked by
// the driver with no lock held: it plans, and when a line would issue at a
// cost of 0 that was not answered yet, it ends its reading transaction,
// asks, and starts again with the answer (asking again only when another
// client moved that stock meanwhile). Inside a caller's transaction it
// cannot let go, and asks there, before anything is written.
//
// Refusals, found before anything is written (the caller's transaction
// stays usable): PostingRefused (posting_refused.h: no such document,
// already posted, not posted, and the stock step's own),
// DocumentPostingRefused (a document's voucher that is posted to the ledger
// or closed would be deleted or replaced, naming the voucher and its state;
// a payment without its account). A kind and case without a voucher template, a database
// failure, or an exception from the cost prompt rolls the whole document
// back. The messages of a completed document are handed back to be shown
// once its transaction has committed. The windows' questions and messages
// around these are documents/windows/document_posting_actions.h.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "documents/posting/document_posting_step.h"
#include "documents/posting/document_posting_vouchers.h"
#include "documents/posting/posting_refused.h"
#include "ledger/voucher_makers/generated_voucher.h"

namespace morvantis::documents {

// The questions the windows ask before they call.
inline constexpr const char* kPostQuestion = "请确认是否入帐？";
inline constexpr const char* kUnpostQuestion = "请确认是否反入帐？";
// The post button's last word when the save stored the document but found
// its stock short: the shortfalls and "保存成功!" come before it.
inline constexpr const char* kShortOfStockNotPostedMessage =
    "入帐失败,单据没有入帐:\n库存不足,单据已保存,仍为未入帐。请修改数量或补足库存后再入帐!";

// The batch re-post of the stock-out window: the access code it asks for
// (exact, letter case counts), the prompt of that input box and the question.
inline constexpr const char* kBatchRepostAccessCode = "TOVELK417";
inline constexpr const char* kBatchRepostAccessPrompt =
    "你没有进入的权限,请退出本窗口,否则,系统将可能会出现数据严重错误-系统管理员宣:";
inline constexpr const char* kBatchRepostQuestion = "是否确定要批量入帐吗?";
// True only for the access code typed exactly; a cancel (nullopt) is false.
bool batch_repost_access_granted(const std::optional<std::string>& answer);

using PostingSteps = std::vector<std::unique_ptr<PostingStep>>;

// The steps of the kind's facets, in the order they run: stock, vouchers.
PostingSteps posting_steps_of(const kinds::DocumentKind& kind);

// Asks, before any transaction, the replace question for every voucher of
// the document that is stored, and keeps `ask_cost` for the driver. Throws
// DocumentPostingRefused when a voucher it would replace or delete is
// posted to the ledger or closed; the posting's own refusals come from the
// driver.
PostingAnswers ask_posting_questions(db::Connection& connection, const kinds::DocumentKind& kind,
                                     const std::string& number, const stock::IssueCostPrompt& ask_cost,
                                     const ledger::ReplaceQuestion& ask_replace);

// Runs `steps` on the stored document `number` of `kind`, as described above.
PostingOutcome run_posting(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number,
                           PostingAction action, const std::string& user, const PostingAnswers& answers,
                           const PostingSteps& steps);

// The driver with the kind's own steps.
PostingOutcome post_document(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number,
                             const std::string& user, const PostingAnswers& answers);
PostingOutcome repost_document(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number,
                               const std::string& user, const PostingAnswers& answers);
PostingOutcome unpost_document(db::Connection& connection, const kinds::DocumentKind& kind,
                               const std::string& number);

}  // namespace morvantis::documents
