/*
 * Sums, zeroes and checks the balance columns of `km_code1` with statements over the whole table,
 * and turns typed text into a balance. The check on closing fills empty balances first and then
 * takes its totals through read_opening_totals, so it judges the stored rows. No function here
 * opens a transaction of its own.
 */
#include "ledger/accounts/opening_balances.h"

#include "common/text.h"
#include "platform/db/connection.h"

namespace morvantis::ledger {

OpeningTotals read_opening_totals(db::Connection& connection) {
    auto result = connection.query(
        "select sum(x1) as sumx1,sum(x2) as sumx2,sum(x3) as sumx3,sum(x4) as sumx4,sum(x5) as sumx5,sum(x6) as sumx6 "
        "from km_code1");
    OpeningTotals totals;
    if (result.rows.empty()) return totals;
    for (std::size_t i = 0; i < totals.sums.size() && i < result.rows[0].size(); ++i)
        totals.sums[i] = result.rows[0][i].decimal();
    return totals;
}

std::string opening_total_text(const std::optional<Decimal>& sum) { return sum ? format_amount(*sum) : "0"; }

std::optional<Decimal> typed_opening_balance(std::string_view text) {
    const std::string trimmed = trim(text);
    if (trimmed.empty()) return Decimal();
    if (!is_plain_number(trimmed)) return std::nullopt;
    auto number = Decimal::parse(trimmed);
    if (!number) return std::nullopt;
    // 12.344 is kept as 12.34, the same two decimals the balance check compares.
    return number->rounded(2);
}

void clear_opening_balances(db::Connection& connection) {
    connection.execute("update km_code1 set x1=0,x2=0,x3=0,x4=0,x5=0,x6=0");
}

BalanceCheck close_opening_balances(db::Connection& connection) {
    // Empty balances stored as zero; an archive is only read (its totals
    // count an empty balance as zero all the same).
    if (!connection.read_only())
        connection.execute(
            "update km_code1 set x1=coalesce(x1,0),x2=coalesce(x2,0),x3=coalesce(x3,0),x4=coalesce(x4,0),"
            "x5=coalesce(x5,0),x6=coalesce(x6,0),x7=coalesce(x7,0) "
            "where x1 is null or x2 is null or x3 is null or x4 is null or x5 is null or x6 is null or x7 is null");
    BalanceCheck check;
    check.totals = read_opening_totals(connection);
    // A column without values counts as 0 here, and rounding comes before comparing, so 100.001
    // against 100.00 balances.
    auto at_cents = [&](int column) { return check.totals.sums[column].value_or(Decimal()).rounded(2); };
    // Sums 0 to 3 are x1 to x4; the pair up to last month, x5 and x6, is not compared.
    check.balanced = at_cents(0) == at_cents(1) && at_cents(2) == at_cents(3);
    return check;
}

}  // namespace morvantis::ledger
