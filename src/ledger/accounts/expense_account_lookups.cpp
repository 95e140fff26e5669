#include "ledger/accounts/expense_account_lookups.h"

namespace morvantis::ledger {

std::optional<std::string> leaf_account_name(db::Connection&, const std::string&) { return std::nullopt; }

MonthLimitExcess check_account_month_limit(db::Connection&, const std::string&, const std::string&, CivilDate) {
    return {};
}

}  // namespace morvantis::ledger
