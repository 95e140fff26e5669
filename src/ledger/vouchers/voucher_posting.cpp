/*
 * Moves vouchers between the approved and the posted state, both ways through move_voucher_states,
 * which gets the poster to stamp along with the states.
 */
#include "ledger/vouchers/voucher_posting.h"

#include "ledger/vouchers/voucher_store.h"
#include "platform/db/connection.h"

namespace morvantis::ledger {

std::vector<std::string> approved_voucher_numbers(db::Connection& connection) {
    auto found = connection.query("select distinct j1 from jzpz1 where flag = ? order by j1", {std::string(kApproved)});
    std::vector<std::string> numbers;
    for (const db::Row& row : found.rows) numbers.push_back(row[0].text());
    return numbers;
}

std::int64_t post_vouchers(db::Connection& connection, const std::string& poster) {
    db::Transaction transaction(connection);
    // The lock comes before the check, so that the vouchers checked are still the ones moved.
    lock_voucher_tables(connection);
    // A refusal throws, so neither the move nor the commit is reached.
    refuse_out_of_date_vouchers(connection, {kApproved}, "登帐");
    const std::int64_t moved =
        move_voucher_states(connection, {kApproved}, kPosted, StateStamp{StateStamp::Role::Poster, poster});
    transaction.commit();
    return moved;
}

std::int64_t unpost_vouchers(db::Connection& connection) {
    return move_voucher_states(connection, {kPosted}, kApproved, StateStamp{StateStamp::Role::Poster, ""});
}

}  // namespace morvantis::ledger
