/*
 * Returns a fixed message under MakeResult's default Refused outcome; the database is not touched.
 */
#include "ledger/close/settlement_voucher.h"

namespace morvantis::ledger {

MakeResult make_voucher_from_settlements(db::Connection&, const SettlementVoucherRequest&, const ReplaceQuestion&) {
    MakeResult result;
    result.message = "结算凭证尚未接通";
    return result;
}

}  // namespace morvantis::ledger
