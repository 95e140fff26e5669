#pragma once
// The sums under a rebate tab after a query: the purchase or sales amount
// and the rebate of the kind's result rows that the query's condition
// matches, as exact decimals and as the plain texts the tab's two boxes show
// ("16000", "12.5", "-3"; "0" when no row matched), without a fixed number
// of decimals.
//
// One read, no transaction, no lock; refuses nothing. The condition's values
// are bound. Throws db::DbError when the result table or a column is missing.
#include <string>
#include <string_view>

#include "common/decimal.h"
#include "finance/rebates/rebate_kinds.h"
#include "metadata/grid_select.h"

namespace morvantis::db {
class Connection;
}
namespace morvantis::finance::rebates {

struct RebateQuerySums {
    Decimal amount;  // sum of the amount column (`jhje` or `chje`)
    Decimal rebate;  // sum of `je`
    std::string amount_text;
    std::string rebate_text;
};

RebateQuerySums rebate_query_sums(db::Connection& connection, const RebateKind& kind,
                                  const metadata::SqlCondition& where);

// The kind whose tab caption the query panel's scope label holds (blanks
// around it aside); nullptr for any other text.
const RebateKind* rebate_kind_of_tab(std::string_view caption);

// A sum as a tab's box shows it: the number without trailing zeros after
// the point.
std::string plain_decimal_text(const Decimal& value);

}  // namespace morvantis::finance::rebates
