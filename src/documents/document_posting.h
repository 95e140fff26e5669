#pragma once
// Posting, unposting and the batch re-post of the documents that post to
// stock (their kinds have a stock facet), together with the vouchers of the
// kinds that make them (a voucher facet): the goods voucher (the facet's
// prefix and the number) and, when the document carries a payment, the
// money voucher. Each document is one transaction: its balances, ledger
// rows, cost prices, posting state and vouchers all change or none does.
//
// What cannot be done is found before anything is written: a document's own
// voucher that is posted to the ledger or closed is never deleted or
// replaced (the posting, the re-post and the unposting that would do it are
// refused, naming the voucher and its state), a payment without its account
// refuses the posting, and a kind and case without a voucher template
// refuses it. The operator's answers (an issue cost of 0, replacing a
// voucher) are gathered before the transaction begins
// (ask_posting_questions); the messages of a completed document are handed
// back to be shown once its transaction has committed. The windows'
// questions and messages around these are document_posting_actions.h.
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ledger/close/generated_voucher.h"
#include "posting/stock_posting.h"

namespace morvantis::db {
class Connection;
}
namespace morvantis::kinds {
struct DocumentKind;
}

namespace morvantis::documents {

inline constexpr const char* kNoVoucherDataMessage = "无数据转入记帐凭证？";
inline constexpr const char* kChooseAccountMessage = "请选择科目代码！";

// A refusal of the whole operation; nothing was written.
class DocumentPostingRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "记帐凭证" + the voucher + its state (已登帐, 已结转) + ",不能" + what the
// operation would have done to it + "！".
std::string booked_voucher_message(const std::string& voucher, const std::string& state, const std::string& action);

// The numbers of a document's two vouchers (the kind has a voucher facet).
std::string goods_voucher_number(const kinds::DocumentKind& kind, const std::string& number);
std::string money_voucher_number(const kinds::DocumentKind& kind, const std::string& number);

// Why the stored document's vouchers cannot be made, before anything is
// written: a payment (fkje not 0) without its account (ccode). nullopt when
// they can, and for a kind without vouchers.
std::optional<std::string> voucher_problem(db::Connection& connection, const kinds::DocumentKind& kind,
                                           const std::string& number);

// Whether the voucher stored under a number is to be replaced: asked only
// for a voucher that is stored (and not booked).
using ReplaceAnswer = std::function<bool(const std::string& voucher)>;

// The make-vouchers operation on the stored document, inside the caller's
// transaction: no total ("无数据转入记帐凭证？") makes nothing; otherwise the
// goods voucher, then the money voucher made, or deleted when there is no
// payment. Returns the messages to show after the commit; nothing for a
// kind without vouchers. Throws DocumentPostingRefused (no template, a
// payment without account, a voucher that is posted or closed and would
// have to be replaced or deleted).
std::vector<std::string> make_document_vouchers(db::Connection& connection, const kinds::DocumentKind& kind,
                                                const std::string& number, const std::string& user,
                                                const ReplaceAnswer& replace);

// The operator's answers to a posting: the issue-cost question, which the
// posting asks itself before its transaction begins, and whether each
// stored voucher the posting would make again is to be replaced (asked
// before, with no transaction open).
struct PostingAnswers {
    posting::IssueCostPrompt ask_cost;
    std::map<std::string, bool> replacements;

    // Answers from replacements; a voucher stored only after the question
    // is kept.
    ReplaceAnswer replace_answer() const;
};

// Asks, before any transaction, the replace question for every voucher of
// the document that is stored, and keeps `ask_cost` for the posting. Throws
// DocumentPostingRefused when a voucher it would replace or delete is
// posted to the ledger or closed; the posting's own refusals come from the
// posting itself.
PostingAnswers ask_posting_questions(db::Connection& connection, const kinds::DocumentKind& kind,
                                     const std::string& number, const posting::IssueCostPrompt& ask_cost,
                                     const ledger::ReplaceQuestion& ask_replace);

// Posts the stored document and makes its vouchers in one transaction.
// Throws posting::PostingRefused, DocumentPostingRefused or db::DbError;
// nothing is written then.
std::vector<std::string> post_with_vouchers(db::Connection& connection, const kinds::DocumentKind& kind,
                                            const std::string& number, const std::string& user,
                                            const PostingAnswers& answers);
// The same, asking through the callbacks wherever the posting needs an answer.
std::vector<std::string> post_with_vouchers(db::Connection& connection, const kinds::DocumentKind& kind,
                                            const std::string& number, const std::string& user,
                                            const posting::IssueCostPrompt& ask_cost,
                                            const ledger::ReplaceQuestion& ask_replace);

// Unposts the stored document and deletes its vouchers in one transaction;
// refused (DocumentPostingRefused, naming the voucher and its state) while
// a voucher is posted to the ledger or closed.
void unpost_with_vouchers(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number);

// The batch re-post of one posted document with its vouchers.
std::vector<std::string> repost_with_vouchers(db::Connection& connection, const kinds::DocumentKind& kind,
                                              const std::string& number, const std::string& user,
                                              const PostingAnswers& answers);
std::vector<std::string> repost_with_vouchers(db::Connection& connection, const kinds::DocumentKind& kind,
                                              const std::string& number, const std::string& user,
                                              const posting::IssueCostPrompt& ask_cost,
                                              const ledger::ReplaceQuestion& ask_replace);

}  // namespace morvantis::documents
