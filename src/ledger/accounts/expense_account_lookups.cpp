#include "ledger/accounts/expense_account_lookups.h"

#include <stdexcept>

#include "common/text.h"
#include "ledger/accounts/chart_of_accounts.h"
#include "platform/db/connection.h"

namespace morvantis::ledger {

namespace {

// The first day of the month of `date` and of the month after, as stored
// dates: the month's lines are a range on `rq`, which an index on
// (km_code, rq) serves.
std::pair<std::string, std::string> month_bounds(CivilDate date) {
    const CivilDate first{date.year, date.month, 1};
    const CivilDate next = date.month == 12 ? CivilDate{date.year + 1, 1, 1} : CivilDate{date.year, date.month + 1, 1};
    return {format_date(first), format_date(next)};
}

}  // namespace

std::optional<std::string> leaf_account_name(db::Connection& connection, const std::string& account_code) {
    auto account = find_account(connection, account_code);
    if (!account) return std::nullopt;
    // Another account whose code begins with this one lies below it; the
    // comparison of the first characters keeps any character from acting as
    // a pattern.
    auto below = connection.query("select ID from km_code1 where substr(CCODE,1,?)=? and ID<>? limit 1",
                                  {static_cast<std::int64_t>(utf8_length(account->code)), account->code, account->id});
    if (!below.rows.empty()) return std::nullopt;
    return trim(account->name.value_or(""));
}

MonthLimitExcess check_account_month_limit(db::Connection& connection, const std::string& account_code,
                                           const std::string& lines_table, CivilDate claim_date) {
    if (!is_plain_identifier(lines_table)) throw std::invalid_argument("not a table name: " + lines_table);
    auto account = find_account(connection, account_code);
    if (!account || !account->limit || account->limit->sign() <= 0) return {};
    const Decimal limit = *account->limit;
    const auto [first, next] = month_bounds(claim_date);
    const Decimal total = connection
                              .scalar("select sum(je) from " + lines_table + " where km_code=? and rq>=? and rq<?",
                                      {account->code, first, next})
                              .decimal_or_zero();
    if (total <= limit) return {};
    MonthLimitExcess excess;
    excess.excess = total - limit;
    excess.message = "本月科目：" + trim(account->name.value_or("")) + "的金额(" + total.normalized().to_string() +
                     ")已超过设置的值(" + limit.normalized().to_string() + ")";
    return excess;
}

}  // namespace morvantis::ledger
