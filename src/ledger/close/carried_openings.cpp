/*
 * Evens the accounts of each carried group whose opening debits and credits cancel out. Openings
 * are read once, grouped by code prefix, and the changed rows are written together at the end.
 */
#include "ledger/close/carried_openings.h"

#include <vector>

#include "common/text.h"
#include "ledger/accounts/chart_of_accounts.h"
#include "ledger/close/carry_forward.h"

namespace morvantis::ledger {

void even_carried_openings(db::Connection& connection) {
    const std::vector<AccountOpening> openings = read_openings(connection);
    std::vector<AccountOpening> evened;
    for (const CarriedGroup& group : period_end_carried_groups(connection)) {
        std::vector<const AccountOpening*> members;
        Decimal balance;
        for (const AccountOpening& o : openings) {
            if (account_key(carried_group_of(trim(o.code))) != account_key(group.code)) continue;
            members.push_back(&o);
            balance += o.debit - o.credit;
        }
        if (!balance.is_zero()) continue;
        for (const AccountOpening* o : members) {
            if (o->debit == o->credit) continue;
            AccountOpening even = *o;
            // In a credited group, accounts with 50/0 and 0/50 (debit/credit) become 50/50 and
            // 0/0: each is even, and the group still totals 50/50.
            if (group.credited)
                even.credit = even.debit;
            else
                even.debit = even.credit;
            evened.push_back(std::move(even));
        }
    }
    if (!evened.empty()) write_openings(connection, evened);
}

}  // namespace morvantis::ledger
