/*
 * Gathers the numbers of unclosed vouchers over the tables the clearing empties and turns the
 * stale ones into a single message; the system start check comes before that and ends the search
 * when it refuses.
 */
#include "periodclose/close_refusals.h"

#include <algorithm>
#include <vector>

#include "ledger/voucher_makers/summary_replace_rows.h"
#include "ledger/vouchers/voucher_store.h"
#include "periodclose/period_rollover.h"
#include "periodclose/system_start_guard.h"

namespace morvantis::periodclose {

std::optional<std::string> out_of_date_voucher_refusal(db::Connection& account) {
    std::vector<std::string> numbers;
    // One voucher can hold rows of several tables, so a number already gathered is passed over:
    // F001 found in two tables is named once.
    for (const std::string& table : cleared_summed_tables(account))
        for (const std::string& number : ledger::unclosed_vouchers_holding_rows(account, table))
            if (ledger::voucher_out_of_date(account, number) &&
                std::find(numbers.begin(), numbers.end(), number) == numbers.end())
                numbers.push_back(number);
    if (numbers.empty()) return std::nullopt;
    std::sort(numbers.begin(), numbers.end());
    return ledger::out_of_date_refusal(numbers, "期末结转");
}

std::optional<std::string> close_refusal(db::Connection& account) {
    if (auto refusal = system_not_started_refusal(account)) return refusal;
    return out_of_date_voucher_refusal(account);
}

}  // namespace morvantis::periodclose
