#pragma once
// Lookups of the chart of accounts for the expense documents: whether an
// account is a leaf (no account below it) with its name, and an expense
// account's monthly limit `kmsx` against the month's claimed total. Both
// only read, on whatever transaction the caller has open.
#include <optional>
#include <string>

#include "common/date_text.h"
#include "common/decimal.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::ledger {

// The account's name (trimmed, empty when it has none) when the chart holds
// the code (trimmed) and no account whose code begins with it; nullopt for
// an account with sub-accounts or a code the chart lacks. Throws
// db::DbError.
std::optional<std::string> leaf_account_name(db::Connection& connection, const std::string& account_code);

struct MonthLimitExcess {
    Decimal excess;       // the month's total over the limit, 0 when within it
    std::string message;  // "本月科目：…的金额(…)已超过设置的值(…)" when over, else empty
};

// The month's total of `je` in `lines_table` for exactly this account in the
// year and month of `claim_date` (stored lines of every document, the one
// being saved included), against the account's `kmsx` (0, negative or
// empty: no limit). A total equal to the limit, or a code the chart lacks:
// 0 and no message. Both numbers of the message are plain ("700", "1000.5").
// Throws db::DbError; std::invalid_argument for a table name that is not a
// plain name.
MonthLimitExcess check_account_month_limit(db::Connection& connection, const std::string& account_code,
                                           const std::string& lines_table, CivilDate claim_date);

}  // namespace morvantis::ledger
