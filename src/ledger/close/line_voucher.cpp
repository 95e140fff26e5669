/*
 * Answers every request with the default Refused outcome and a fixed message, writing nothing.
 */
#include "ledger/close/line_voucher.h"

namespace morvantis::ledger {

MakeResult make_voucher_from_lines(db::Connection&, const LineVoucherRequest&, const ReplaceQuestion&) {
    MakeResult result;
    result.message = "单据凭证尚未接通";
    return result;
}

}  // namespace morvantis::ledger
