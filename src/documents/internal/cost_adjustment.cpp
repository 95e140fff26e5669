#include "documents/internal/cost_adjustment.h"

#include "kinds/posting_state.h"
#include "ledger/vouchers/voucher_states.h"
#include "ledger/vouchers/voucher_store.h"
#include "ledger/close/summary_voucher.h"
#include "platform/db/connection.h"
#include "posting/cost_adjustment_posting.h"

namespace morvantis::documents {

bool cost_adjustment_is_posted(db::Connection& connection, const db::Value& id) {
    auto rows = connection.query("select rzzt from cbtz where ID = ?", {id});
    return !rows.rows.empty() && kinds::is_posted_state(rows.rows.front().at(0).text());
}

namespace {

// CB001 posted to the ledger: it must be unposted there first.
void refuse_posted_voucher(db::Connection& connection, const std::string& voucher) {
    auto booked = ledger::voucher_booked_state(connection, voucher);
    if (booked && *booked == ledger::kPosted)
        throw CostAdjustmentVoucherBooked("记帐凭证" + voucher + *booked + ",请先反登帐后再反入帐！");
}

}  // namespace

void unpost_cost_adjustments_with_voucher(db::Connection& connection) {
    const std::string voucher = ledger::summary_voucher_number(kCostAdjustmentVoucherPrefix);
    refuse_posted_voucher(connection, voucher);
    posting::unpost_cost_adjustments(connection, [&] {
        refuse_posted_voucher(connection, voucher);  // posted meanwhile: everything rolls back
        ledger::delete_voucher(connection, voucher);
    });
}

ledger::MakeResult make_cost_adjustment_voucher(db::Connection& connection, const Decimal& total,
                                                const std::string& user, const CivilDate& work_date,
                                                const ledger::ReplaceQuestion& ask_replace) {
    const bool raised = !total.is_negative();
    ledger::SummaryVoucherRequest request;
    request.form_name = kCostAdjustmentTitle;
    request.category = raised ? kRaisedCostsCase : kLoweredCostsCase;
    request.summary = "";
    request.number_prefix = kCostAdjustmentVoucherPrefix;
    request.amount = raised ? total : -total;
    request.work_date = work_date;
    request.maker = user;
    return ledger::make_voucher_from_amount(connection, request, ask_replace);
}

}  // namespace morvantis::documents
