#pragma once
// The voucher of one expense or income document whose lines carry their own
// accounts (报销单, 其它收入, 应付往来费用, 应收往来费用): one voucher line per
// document line on the side the request chooses, and one balancing line of
// the header total `zje` on the other side against the header's `ZZCODE` /
// `ZZNAME`. The voucher is numbered by the prefix and the trimmed document
// number ("B", "Q", "G", "Y" + dh), dated with the document's date, starts
// as "未审核", and the document (header and lines) is marked "已转入".
//
// The caller asks the replace question through `ask` before any
// transaction; the voucher and the marks are then written in one
// transaction under the voucher lock. The caller shows the returned message
// once the call has returned.
#include <string>

#include "ledger/voucher_makers/generated_voucher.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::ledger {

struct LineVoucherRequest {
    std::string header_table;     // "BXD1", "qtsr1", "WLFY1", "WLFYkh1"
    std::string lines_table;      // "BXD2", "qtsr2", "WLFY2", "WLFYkh2"
    std::string document_number;  // dh of the stored header row
    std::string form_name;        // the kind, named in the closing message
    std::string voucher_type;     // jzpz1.LB, also the closing message's second name
    std::string summary;          // written to every line's j2
    std::string number_prefix;    // "B", "Q", "G", "Y"
    bool lines_on_debit = true;   // the document lines debit, the total credits
    std::string maker;            // the operator, written to j6
};

// Made: the voucher is written and the document marked. Kept: No to the
// replace question, nothing changed. Refused, nothing written, with the
// reason: no stored header of the number, lines that do not add up to
// `zje` ("单据的借贷两方不相等!"), a line without an account, an empty
// `ZZCODE`, a code not in the chart (named), a voucher number over the
// number rules, or a stored voucher of the number that is posted or closed.
// Database failures throw db::DbError and leave everything as it was.
MakeResult make_voucher_from_lines(db::Connection& connection, const LineVoucherRequest& request,
                                   const ReplaceQuestion& ask);

}  // namespace morvantis::ledger
