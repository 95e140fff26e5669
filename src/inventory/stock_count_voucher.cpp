/*
 * Decides whether the count sheet can go into a voucher and fills the request: unposted
 * differences are checked first, then the uncovered posted total, whose sign picks the case.
 */
#include "inventory/stock_count_voucher.h"

#include "kinds/posting_state.h"
#include "platform/db/connection.h"

namespace morvantis::inventory {

ledger::SummedRows stock_count_rows() { return {"pdb", "ykje", "rzzt", kinds::kPosted, {}}; }

StockCountVoucherPlan plan_stock_count_voucher(db::Connection& connection, const CivilDate& work_date,
                                               const std::string& maker) {
    Decimal unposted;
    for (const db::Row& r : connection.query("select ykje, rzzt from pdb").rows)
        if (!kinds::is_posted_state(r[1].text())) unposted += r[0].decimal_or_zero();
    StockCountVoucherPlan plan;
    // Only the net sum decides: unposted differences of 5 and -5 give 0 and do not refuse.
    if (!unposted.is_zero()) {
        plan.refusal = kUnpostedCountMessage;
        return plan;
    }
    plan.rows = stock_count_rows();
    const Decimal posted = plan.rows.total =
        ledger::uncovered_rows_total(connection, plan.rows, kStockCountVoucherPrefix);
    if (posted.is_zero()) {
        plan.refusal = kNoVoucherDataMessage;
        return plan;
    }
    const bool surplus = !posted.is_negative();
    // A total of -30 is requested as a loss of 30, while plan.rows.total stays -30.
    plan.request = {kStockCountVoucherKind, surplus ? kSurplusCase : kLossCase, "转盘点表", kStockCountVoucherPrefix,
                    surplus ? posted : -posted, work_date, maker};
    return plan;
}

}  // namespace morvantis::inventory
