#pragma once
// The vouchers of a document kind that makes them (its voucher facet): the
// goods voucher (the facet's prefix and the number) and, when the document
// carries a payment, the money voucher. What the posting driver's voucher
// step (document_posting_step.h) and the questions asked before a posting
// (document_posting.h) read of them; nothing here asks or shows anything.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "kinds/field_refusal.h"

namespace morvantis::db {
class Connection;
}
namespace morvantis::kinds {
struct DocumentKind;
}

namespace morvantis::documents {

class PostingStep;

inline constexpr const char* kNoVoucherDataMessage = "无数据转入记帐凭证？";
inline constexpr const char* kChooseAccountMessage = "请选择科目代码！";

// A refusal of the whole operation; nothing was written. A payment without
// its account names the account's field.
class DocumentPostingRefused : public std::runtime_error, public kinds::NamesField {
public:
    explicit DocumentPostingRefused(const std::string& message, std::string field_column = {})
        : std::runtime_error(message), kinds::NamesField(std::move(field_column)) {}
};

// The numbers of a document's two vouchers (the kind has a voucher facet).
std::string goods_voucher_number(const kinds::DocumentKind& kind, const std::string& number);
std::string money_voucher_number(const kinds::DocumentKind& kind, const std::string& number);

// Why the stored document's vouchers cannot be made, before anything is
// written: a payment (fkje not 0) without its account (ccode), a refusal
// over the account's field (the facet's account_column). nullopt when they
// can, and for a kind without vouchers.
std::optional<std::string> voucher_problem(db::Connection& connection, const kinds::DocumentKind& kind,
                                           const std::string& number);

// What voucher_problem, plan_vouchers and the questions before a posting
// read, and what the voucher step reads first under its lock: the stored
// header, and whether each voucher a posting may make or delete is stored
// and booked. For a window that asks for them ahead
// (db::Connection::prefetch); none for a kind without vouchers.
std::vector<db::Connection::BatchStatement> voucher_reads(db::Connection& connection, const kinds::DocumentKind& kind,
                                                          const std::string& number);

// The vouchers a posting of the stored document makes (replacing those that
// are stored) and deletes; both empty when the document has no total or
// the kind no vouchers.
struct VoucherPlan {
    std::vector<std::string> made;
    std::vector<std::string> deleted;
};
VoucherPlan plan_vouchers(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number);

// The document's vouchers that are stored, in the order an unposting
// deletes them (the money voucher first).
std::vector<std::string> stored_vouchers(db::Connection& connection, const kinds::DocumentKind& kind,
                                         const std::string& number);

// The voucher step of the posting driver, for a kind with a voucher facet.
// Post and re-post: no total ("无数据转入记帐凭证？") makes nothing;
// otherwise the goods voucher is made, then the money voucher made, or
// deleted when there is no payment; a stored voucher is replaced when the
// operator agreed (PostingAnswers), else kept. Unpost: the stored vouchers
// are deleted. Under the voucher lock, before anything is written, it
// refuses (DocumentPostingRefused) a payment without its account and any
// voucher it would replace or delete that is posted to the ledger or
// closed; a kind and case without a voucher template refuses the posting
// as it is made (the driver's transaction rolls back).
std::unique_ptr<PostingStep> voucher_posting_step();

}  // namespace morvantis::documents
