#pragma once
// The voucher of one stock-in, stock-out or damage document, made through
// the voucher templates of its kind and case: for each template row one
// debit and one credit line, the amount taken from the stored header record
// of the document. The voucher is numbered by a prefix letter and the
// document number ("J", "F", "C", "S", "P" + dh) and starts as "未审核".
//
// The caller shows the returned message after its transaction has
// committed.
#include <string>

#include "ledger/voucher_makers/generated_voucher.h"
#include "ledger/voucher_makers/voucher_templates.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::ledger {

struct DocumentVoucherRequest {
    std::string header_table;     // the header table of the document's kind
    std::string document_number;  // dh of the stored header row
    std::string form_name;        // the template kind, e.g. "进仓单", "付款单"
    std::string category;         // the template case, e.g. the header's jhxs or jsfs
    std::string summary;          // written as given to every line's j2
    std::string number_prefix;    // "J", "F", "C", "S", "P"
    std::string maker;            // the operator, written to j6
};

// Makes the document's voucher. Made: the voucher is written (replacing an
// old one of the number after Yes to the replace question) and the message
// is the closing message. Kept: No to the question, nothing changed.
// Refused, nothing changed, with the reason: no stored header of the
// number, a voucher number over 20 characters, no template row of the kind
// and case, a template naming a column the header lacks or an amount column
// that holds no number, a date that is not a date, or an old voucher that
// is posted or closed. The question is asked only for a stored voucher that
// may be replaced, after every other refusal and before the voucher's own
// transaction: call it outside a transaction. Database failures throw
// db::DbError.
MakeResult make_voucher_from_document(db::Connection& connection, const DocumentVoucherRequest& request,
                                      const ReplaceQuestion& ask);
// The same inside the caller's transaction (a posting that makes its
// vouchers), from the header record the caller has just read (select * of
// the request's header table by its number, in that transaction), with the
// operator's answer asked before that transaction began: a stored voucher
// is replaced when `replace`, kept otherwise.
MakeResult make_voucher_from_document(db::Connection& connection, const DocumentVoucherRequest& request,
                                      const SourceRecord& header, bool replace);

}  // namespace morvantis::ledger
