#pragma once
// The salary voucher G001: the accrual of the net pay (`SFGZ`) of the rows
// the salary register lists (the whole table, or the rows of its last
// query) that no closed G001 covers. The checks run first and refuse with
// nothing written: no current row in the list, or its 实发工资 empty or 0,
// or nothing uncovered to sum. The window then asks whether to make it and
// hands the request and the rows to ledger::make_voucher_from_amount, which
// replaces an unposted G001 after its own question, refuses one posted to
// the ledger, replaces a closed one with the rows it does not cover, and
// records G001 on the rows it summed; all of that in one transaction under
// the voucher lock. The register's rows are not changed otherwise.
#include <optional>
#include <string>

#include "common/date_text.h"
#include "common/decimal.h"
#include "ledger/voucher_makers/summary_voucher.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::finance {

inline constexpr const char* kNoSalaryVoucherDataMessage = "无数据转入记帐凭证？";
inline constexpr const char* kMakeSalaryVoucherQuestion = "请确认是否把本单转入记帐凭证？";
inline constexpr const char* kSalaryVoucherKind = "员工工资";
inline constexpr const char* kSalaryVoucherSummary = "计提工资";
inline constexpr const char* kSalaryVoucherPrefix = "G";

// The rows G001 sums: the rows of `yggz` the condition (" where ...", empty
// for the whole table) selects, by their `SFGZ`.
ledger::SummedRows salary_rows(std::string condition = {}, db::Params params = {});

struct SalaryVoucherPlan {
    // Why no voucher can be made (kNoSalaryVoucherDataMessage). Empty:
    // `request` and `rows` are ready.
    std::string refusal;
    ledger::SummaryVoucherRequest request;
    ledger::SummedRows rows;  // with their total, for the maker's check
};

// `current_net_pay` is the 实发工资 of the list's current row: nullopt when
// the list has no current row or the value is empty. `listed` are the rows
// the list shows (salary_rows with the list's condition). Reads only;
// throws db::DbError.
SalaryVoucherPlan plan_salary_voucher(db::Connection& connection, const std::optional<Decimal>& current_net_pay,
                                      ledger::SummedRows listed, const CivilDate& work_date, const std::string& maker);

}  // namespace morvantis::finance
