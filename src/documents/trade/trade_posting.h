#pragma once
// Posting, unposting and the batch re-post of the trade documents that post
// to stock (their kinds have a stock and a voucher facet) together with
// their vouchers: the goods voucher (the facet's prefix and the number)
// and, when the document carries a payment, the money voucher. Each
// document is one transaction: its balances, ledger rows, cost prices,
// posting state and vouchers all change or none does.
//
// What cannot be done is found before anything is written: a posted voucher
// is never deleted (unposting is refused while the document's vouchers are
// posted to the ledger or closed), a payment without its account refuses the
// posting, and a kind and case without a voucher template refuses it. The
// messages of a completed document are handed back to be shown once its
// transaction has committed. The windows' questions and messages around
// these are trade_posting_actions.h.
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
inline constexpr const char* kBookedVoucherMessage = "该单据的记帐凭证已登帐或已结转,不能反入帐！";

// A refusal of the whole operation; nothing was written.
class TradePostingRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The numbers of a document's two vouchers.
std::string goods_voucher_number(const kinds::DocumentKind& kind, const std::string& number);
std::string money_voucher_number(const kinds::DocumentKind& kind, const std::string& number);

// Why the stored document's vouchers cannot be made, before anything is
// written: a payment (fkje not 0) without its account (ccode). nullopt when
// they can.
std::optional<std::string> voucher_problem(db::Connection& connection, const kinds::DocumentKind& kind,
                                           const std::string& number);

// The make-vouchers operation on the stored document, inside the caller's
// transaction: no total ("无数据转入记帐凭证？") makes nothing; otherwise the
// goods voucher, then the money voucher made, or deleted when there is no
// payment. Returns the messages to show after the commit. Throws
// TradePostingRefused (no template, a payment without account, a voucher
// that is posted or closed and would have to be replaced or deleted).
std::vector<std::string> make_document_vouchers(db::Connection& connection, const kinds::DocumentKind& kind,
                                                const std::string& number, const std::string& user,
                                                const ledger::ReplaceQuestion& ask_replace);

// Posts the stored document and makes its vouchers in one transaction.
// Throws posting::PostingRefused, TradePostingRefused or db::DbError; nothing
// is written then.
std::vector<std::string> post_with_vouchers(db::Connection& connection, const kinds::DocumentKind& kind,
                                            const std::string& number, const std::string& user,
                                            const posting::IssueCostPrompt& ask_cost,
                                            const ledger::ReplaceQuestion& ask_replace);

// Unposts the stored document and deletes its two vouchers in one
// transaction; refused (TradePostingRefused) while either voucher is posted
// to the ledger or closed.
void unpost_with_vouchers(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number);

// The batch re-post of one posted document with its vouchers.
std::vector<std::string> repost_with_vouchers(db::Connection& connection, const kinds::DocumentKind& kind,
                                              const std::string& number, const std::string& user,
                                              const posting::IssueCostPrompt& ask_cost,
                                              const ledger::ReplaceQuestion& ask_replace);

}  // namespace morvantis::documents
