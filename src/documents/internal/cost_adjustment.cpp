#include "documents/internal/cost_adjustment.h"

#include "kinds/posting_state.h"
#include "ledger/close/summary_voucher.h"
#include "platform/db/connection.h"

namespace morvantis::documents {

namespace {

// The posted rows, as a condition on `rzzt` with the state bound.
constexpr const char* kPostedCondition = "trim(coalesce(rzzt, '')) = ?";

}  // namespace

bool cost_adjustment_is_posted(db::Connection& connection, const db::Value& id) {
    auto rows = connection.query("select rzzt from cbtz where ID = ?", {id});
    return !rows.rows.empty() && kinds::is_posted_state(rows.rows.front().at(0).text());
}

bool has_unposted_cost_adjustments(db::Connection& connection) {
    return connection.scalar(std::string("select count(*) from cbtz where not (") + kPostedCondition + ")",
                             {kinds::kPosted})
               .integer()
               .value_or(0) > 0;
}

Decimal posted_adjustment_total(db::Connection& connection) {
    return connection.scalar(std::string("select sum(tzje) from cbtz where ") + kPostedCondition, {kinds::kPosted})
        .decimal_or_zero()
        .rounded(2);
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
