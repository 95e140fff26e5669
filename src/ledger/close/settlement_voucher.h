#pragma once
// The settlement summary voucher of a register (payments fkd, receipts skd):
// the register's rows grouped by settlement kind `jsfs`, account `ccode` and
// second account `skkm`, each group's summed `je` (as `fkje`) turned into a
// debit and a credit line per voucher template row of the register's kind
// and the group's kind. Numbered by the prefix and "001" ("F001", "S001"),
// dated with the working date, "未审核".
//
// A stored voucher of the number follows the summary-voucher rule: replaced
// after Yes while unposted, refused while posted, and a closed one replaced
// only by the rows it does not cover (`pzh`, `pzjz` on the register's rows).
// The question is asked through `ask` before the transaction; the run is one
// transaction under the voucher lock. The caller shows the returned message.
#include <string>

#include "common/date_text.h"
#include "ledger/close/generated_voucher.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::ledger {

struct SettlementVoucherRequest {
    std::string table;          // "fkd", "skd"
    std::string form_name;      // the template kind: "付款单", "收款单"
    std::string category;       // named in the closing message only (empty)
    std::string summary;        // written to every line's j2
    std::string number_prefix;  // "F", "S"
    CivilDate work_date;        // the date of the header and of every line
    std::string maker;          // the operator, written to j6
};

// Made, Kept (No to the question) or Refused with nothing written: no row to
// sum ("无数据转入记帐凭证？"), no template for any group's kind (the kinds
// named), a stored voucher posted to the ledger, or one that changed while
// the question was open. Database failures throw db::DbError.
MakeResult make_voucher_from_settlements(db::Connection& connection, const SettlementVoucherRequest& request,
                                         const ReplaceQuestion& ask);

}  // namespace morvantis::ledger
