#pragma once
// The partner step of the business period close: the receivables and
// payables statistics are rebuilt (the one rebuild of the receivables
// window, see finance/arap/partner_balances.h) and each statistic row's
// balance becomes an opening row: `qcys` and `qcyf` are emptied and refilled
// with code, name, balance `ye` and an opening rebate of 0.00.
//
// The statistic adds the period's documents onto the old openings, so the
// step is right once per period: the close clears the document groups in the
// same transaction, so that no rerun counts them twice.
//
// Transaction: one (nested in the close's when it runs inside one); a
// failure throws and changes nothing. No refusal.
namespace morvantis::db {
class Connection;
}
namespace morvantis::periodclose {

void roll_partner_balances(db::Connection& connection);

}  // namespace morvantis::periodclose
