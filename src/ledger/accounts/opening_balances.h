#pragma once
// The opening balances of the ledger in the chart of accounts: the debit
// and credit at the start of the year (x1, x2), up to this month (x3, x4)
// and up to last month (x5, x6), typed per account; their totals over every
// account, the clearing of all of them and the balance check on leaving.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/decimal.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::ledger {

inline constexpr const char* kOpeningBalancesSelect =
    "select ccode as 科目代码,ccode_name AS 科目名称,x1 as 借方年初数,x2 as 贷方年初数,x3 as 至本月借方发生数,"
    "x4 as 至本月贷方发生数,x5 as 至上月借方发生数,x6 as 至上月贷方发生数  from km_code1 order by ccode";
inline constexpr const char* kClearBalancesQuestion = "请确定是否要删除？";
inline constexpr const char* kUnbalancedQuestion = "借贷不平衡，请确认是否真的要返回系统？";
inline constexpr const char* kBalanceNotNumberMessage = "请输入正确的金额!";

// The sums of x1 to x6 over every account; a column without a value sums
// to nothing.
struct OpeningTotals {
    std::array<std::optional<Decimal>, 6> sums;
};

OpeningTotals read_opening_totals(db::Connection& connection);

// A total as its box shows it: "0.00" form, "0" for a column without values.
std::string opening_total_text(const std::optional<Decimal>& sum);

// A typed balance: a plain number rounded to two decimals, an empty cell 0;
// nullopt for anything else.
std::optional<Decimal> typed_opening_balance(std::string_view text);

// Sets x1 to x6 of every account to 0 in one statement; x7 keeps its value.
void clear_opening_balances(db::Connection& connection);

// Leaving the window: the columns x1 to x7 left empty become 0, then the
// totals are read again from the stored rows. Balanced when the debit and
// credit totals at the start of the year agree at two decimals, and so do
// those up to this month.
struct BalanceCheck {
    OpeningTotals totals;
    bool balanced = true;
};
BalanceCheck close_opening_balances(db::Connection& connection);

}  // namespace morvantis::ledger
