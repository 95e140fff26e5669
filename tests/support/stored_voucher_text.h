#pragma once
// A stored voucher as text, for comparing a whole voucher in one assertion.
#include <optional>
#include <string>
#include <vector>

#include "common/decimal.h"
#include "ledger/vouchers/voucher.h"
#include "ledger/vouchers/voucher_store.h"
#include "platform/db/connection.h"

namespace morvantis::testing {

// The header ("j1 j2 LB j3 j6 J7 J8 flag"), then one row per line
// ("km_code j3 [j2] | j28 | j29"), amounts in the voucher form "0.0000",
// NULL for what is not stored; {"none"} when no voucher has the number.
inline std::vector<std::string> stored_voucher_text(db::Connection& connection, const std::string& number) {
    auto v = ledger::read_voucher(connection, number);
    if (!v) return {"none"};
    auto amount = [](const std::optional<Decimal>& d) { return d ? d->fixed(4) : std::string("NULL"); };
    auto& h = v->header;
    std::vector<std::string> rows{h.number + " " + h.date.value_or("NULL") + " " + h.type.value_or("NULL") + " " +
                                  std::to_string(h.attachments.value_or(-1)) + " " + h.maker.value_or("NULL") + " " +
                                  amount(h.debit_total) + " " + amount(h.credit_total) + " " + h.state};
    for (auto& l : v->lines)
        rows.push_back(l.account_code.value_or("NULL") + " " + l.account_name.value_or("NULL") + " [" +
                       l.summary.value_or("NULL") + "] | " + amount(l.debit) + " | " + amount(l.credit));
    return rows;
}

}  // namespace morvantis::testing
