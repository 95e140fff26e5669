/*
 * Decides whether a salary voucher can be made and prepares what its maker needs. The plan comes
 * back with either a refusal text or a filled request and rows, so callers test the refusal first.
 */
#include "finance/registers/salary_voucher.h"

#include <utility>

namespace morvantis::finance {

ledger::SummedRows salary_rows(std::string condition, db::Params params) {
    ledger::SummedRows rows{"yggz", "SFGZ", {}, {}, {}, std::move(condition), std::move(params)};
    return rows;
}

SalaryVoucherPlan plan_salary_voucher(db::Connection& connection, const std::optional<Decimal>& current_net_pay,
                                      ledger::SummedRows listed, const CivilDate& work_date, const std::string& maker) {
    SalaryVoucherPlan plan;
    if (!current_net_pay || current_net_pay->is_zero()) {
        plan.refusal = kNoSalaryVoucherDataMessage;
        return plan;
    }
    plan.rows = std::move(listed);
    // The total leaves out rows a closed voucher covers, and goes both into the rows and into the
    // request, so the two amounts agree.
    plan.rows.total = ledger::uncovered_rows_total(connection, plan.rows, kSalaryVoucherPrefix);
    if (plan.rows.total.is_zero()) {
        plan.refusal = kNoSalaryVoucherDataMessage;
        return plan;
    }
    plan.request = {kSalaryVoucherKind, kSalaryVoucherKind, kSalaryVoucherSummary, kSalaryVoucherPrefix,
                    plan.rows.total, work_date, maker};
    return plan;
}

}  // namespace morvantis::finance
