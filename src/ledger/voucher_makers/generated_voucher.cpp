#include "ledger/voucher_makers/generated_voucher.h"

#include "common/text.h"
#include "ledger/accounts/chart_of_accounts.h"
#include "ledger/vouchers/voucher.h"
#include "ledger/vouchers/voucher_store.h"
#include "platform/db/connection.h"

namespace morvantis::ledger {

namespace generated_voucher_detail {

MakeResult refused(std::string number, std::string message) {
    return {MakeResult::Outcome::Refused, std::move(number), std::move(message)};
}

}  // namespace generated_voucher_detail

std::string booked_voucher_refusal(const std::string& number, const std::string& state, std::string_view refused) {
    return "记帐凭证" + number + state + "," + std::string(refused);
}

std::string voucher_made_message(std::string_view form_name, std::string_view second_name) {
    return "产生" + trim(form_name) + "*" + trim(second_name) + "记帐凭证转入完毕！";
}

namespace {

std::vector<std::string> account_codes(const Voucher& voucher) {
    std::vector<std::string> codes;
    for (const VoucherLine& line : voucher.lines)
        if (line.account_code) codes.push_back(*line.account_code);
    return codes;
}

}  // namespace

db::Connection::BatchStatement made_voucher_names_read(const Voucher& voucher) {
    return find_accounts_read(account_codes(voucher));
}

void write_made_voucher(db::Connection& connection, Voucher voucher) {
    // The store's test of the number goes with the chart's read.
    connection.prefetch(voucher_exists_read(voucher.header.number));
    const std::map<std::string, Account> chart = find_accounts(connection, account_codes(voucher));
    for (VoucherLine& line : voucher.lines) {
        if (!line.account_code) continue;
        if (auto name = chart_account_name(chart, *line.account_code)) line.account_name = std::move(*name);
    }
    add_voucher(connection, voucher);
}

MakeResult store_generated_voucher(db::Connection& connection, const Voucher& voucher, bool replace,
                                   std::string made_message) {
    namespace gvd = generated_voucher_detail;
    auto number = trim(voucher.header.number);
    if (auto problem = voucher_number_problem(number)) return gvd::refused(number, *problem);
    if (auto problem = voucher_amounts_problem(voucher)) return gvd::refused(number, *problem);

    // The test and the replacement run under the voucher lock, so no other
    // client can post or write the number in between.
    db::Transaction transaction(connection);
    lock_voucher_tables(connection);
    // The test, the state and the chart's names in one round trip, with the lock.
    connection.prefetch(voucher_exists_read(number));
    connection.prefetch(voucher_booked_read(number));
    if (db::Connection::BatchStatement names = made_voucher_names_read(voucher); !names.sql.empty())
        connection.prefetch(std::move(names));
    connection.send_held();
    if (voucher_exists(connection, number)) {
        // The refusals write nothing: they commit, so that a caller's
        // transaction stays usable.
        if (auto booked = voucher_booked_state(connection, number)) {
            transaction.commit();
            return gvd::refused(number, booked_voucher_refusal(number, *booked));
        }
        if (!replace) {
            transaction.commit();
            return {MakeResult::Outcome::Kept, number, {}};
        }
        delete_voucher(connection, number);
    }
    write_made_voucher(connection, voucher);
    transaction.commit();
    return {MakeResult::Outcome::Made, number, std::move(made_message)};
}

}  // namespace morvantis::ledger
