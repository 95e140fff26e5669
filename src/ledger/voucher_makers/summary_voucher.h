#pragma once
// Summary vouchers of one amount: a whole list turned into one voucher whose
// amount the calling list works out itself (cost adjustments CB001, salaries
// G001, the stock count P001). The number is the prefix followed by "001" and
// is reused by every run; the voucher is dated with the working date and its
// accounts are the template's plain codes and names.
//
//   make_voucher_from_amount  the first template row of the kind and case:
//                             the credit line, then the debit line
//   make_stock_count_voucher  every template row in order: a debit line and
//                             a credit line each, all of the full amount
//
// The number's replace rule is the summary replace step's (summary_replace.h):
// an unposted or closed voucher replaced after Yes, a posted one refused; the
// question asked before the transaction (call these outside a transaction),
// then one transaction under the voucher lock. The rows a voucher sums
// record the voucher that covers them (summary_replace_rows.h). The caller
// shows the returned message once the call has returned.
#include <string>

#include "common/date_text.h"
#include "common/decimal.h"
#include "ledger/voucher_makers/generated_voucher.h"
#include "ledger/voucher_makers/summary_replace_rows.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::ledger {

struct SummaryVoucherRequest {
    std::string form_name;      // the template kind: "成本调整", "员工工资", "库存盘点"
    std::string category;       // the template case: "价格调高", "盘盈", ...
    std::string summary;        // written as given to every line's j2, also when empty
    std::string number_prefix;  // "CB", "G", "P": the voucher is the prefix + "001"
    Decimal amount;             // the voucher amount, stored as "0.0000"
    CivilDate work_date;        // the date of the header and of every line
    std::string maker;          // the operator, written to j6
};

// Refused with nothing written: a number that breaks the number rules, a
// working date that is not a date, no template row of the kind and case, a
// template account beginning with "#" (there is no record to read it from),
// a stored voucher of the number posted to the ledger, or one that changed
// while the question was open. With the rows summed (the overloads taking
// `summed`), also refused when the uncovered total, read before the question
// and again in the run's transaction, is not `summed.total` (rows posted,
// unposted or changed meanwhile). Kept: No to the replace question. Database failures throw
// db::DbError and leave everything as it was.
MakeResult make_voucher_from_amount(db::Connection& connection, const SummaryVoucherRequest& request,
                                    const ReplaceQuestion& ask);
MakeResult make_voucher_from_amount(db::Connection& connection, const SummaryVoucherRequest& request,
                                    const ReplaceQuestion& ask, const SummedRows& summed);
MakeResult make_stock_count_voucher(db::Connection& connection, const SummaryVoucherRequest& request,
                                    const ReplaceQuestion& ask);
MakeResult make_stock_count_voucher(db::Connection& connection, const SummaryVoucherRequest& request,
                                    const ReplaceQuestion& ask, const SummedRows& summed);

}  // namespace morvantis::ledger
