#pragma once
// A template database on each engine for the voucher tests, with helpers
// that write rows the way other parts of the system leave them.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/decimal.h"
#include "ledger/voucher_makers/generated_voucher.h"
#include "ledger/vouchers/voucher.h"
#include "ledger/vouchers/voucher_states.h"
#include "ledger/vouchers/voucher_store.h"
#include "platform/db/connection.h"
#include "support/account_set_test.h"
#include "support/test_databases.h"

namespace morvantis::ledger {

// Readable failures when vouchers are compared.
inline std::string shown(const std::optional<std::string>& text) { return text ? "\"" + *text + "\"" : "NULL"; }
inline std::string shown(const std::optional<Decimal>& number) { return number ? number->to_string() : "NULL"; }

inline void PrintTo(const VoucherLine& l, std::ostream* out) {
    *out << "{id " << l.id << ", km_code " << shown(l.account_code) << ", j3 " << shown(l.account_name) << ", j2 "
         << shown(l.summary) << ", j28 " << shown(l.debit) << ", j29 " << shown(l.credit) << ", sl "
         << shown(l.quantity) << ", dj " << shown(l.price) << ", j4 " << shown(l.currency) << ", j5 "
         << shown(l.rate) << ", ysje " << shown(l.currency_amount) << "}";
}

inline void PrintTo(const VoucherHeader& h, std::ostream* out) {
    *out << "{id " << h.id << ", j1 \"" << h.number << "\", j2 " << shown(h.date) << ", LB " << shown(h.type)
         << ", j3 " << (h.attachments ? std::to_string(*h.attachments) : "NULL") << ", j4 " << shown(h.poster)
         << ", j5 " << shown(h.reviewer) << ", j6 " << shown(h.maker) << ", J7 " << shown(h.debit_total) << ", J8 "
         << shown(h.credit_total) << ", flag \"" << h.state << "\"}";
}

inline void PrintTo(const Voucher& v, std::ostream* out) {
    PrintTo(v.header, out);
    for (auto& line : v.lines) {
        *out << "\n  ";
        PrintTo(line, out);
    }
}

}  // namespace morvantis::ledger

namespace morvantis::testing {

inline std::optional<Decimal> amount(const char* text) { return Decimal::from(text); }

// The voucher's rows inserted as they stand, past the store's checks: what
// a database may hold from before the store refused such vouchers (totals
// that disagree, a header without lines), for the readers of such rows.
inline void insert_voucher_rows(db::Connection& connection, const ledger::Voucher& v) {
    auto text = [](const std::optional<std::string>& t) { return t ? db::Value(*t) : db::Value(); };
    auto number = [](const std::optional<Decimal>& d) { return d ? db::Value(*d) : db::Value(); };
    for (const ledger::VoucherLine& l : v.lines)
        connection.insert_row("jzpz2", {{"j0", v.header.number}, {"flag", v.header.state}, {"rq", text(v.header.date)},
                                        {"km_code", text(l.account_code)}, {"j3", text(l.account_name)},
                                        {"j2", text(l.summary)}, {"j28", number(l.debit)}, {"j29", number(l.credit)},
                                        {"sl", number(l.quantity)}, {"dj", number(l.price)}, {"j4", text(l.currency)},
                                        {"j5", number(l.rate)}, {"ysje", number(l.currency_amount)}});
    const ledger::VoucherHeader& h = v.header;
    connection.insert_row("jzpz1", {{"j1", h.number}, {"j2", text(h.date)}, {"LB", text(h.type)},
                                    {"j3", h.attachments ? db::Value(*h.attachments) : db::Value()},
                                    {"j4", text(h.poster)}, {"j5", text(h.reviewer)}, {"j6", text(h.maker)},
                                    {"J7", number(h.debit_total)}, {"J8", number(h.credit_total)}, {"flag", h.state}});
}

// A line with an account and one amount on each side.
inline ledger::VoucherLine voucher_line(std::string code, std::optional<Decimal> debit,
                                        std::optional<Decimal> credit) {
    ledger::VoucherLine line;
    line.account_code = std::move(code);
    line.debit = debit;
    line.credit = credit;
    return line;
}

// A voucher of `lines`, dated in March 2024, saved, approved and posted as
// the voucher windows leave it.
inline void post_voucher(db::Connection& connection, const std::string& number, std::vector<ledger::VoucherLine> lines) {
    ledger::Voucher v;
    v.header.number = number;
    v.header.date = "2024-03-05";
    v.header.type = "转帐凭证";
    v.header.attachments = 1;
    v.header.maker = "张三";
    v.lines = std::move(lines);
    ledger::write_voucher(connection, v);
    ledger::set_voucher_state(connection, number, ledger::kUnreviewed, ledger::kApproved);
    ledger::set_voucher_state(connection, number, ledger::kApproved, ledger::kPosted);
}

// The replace question of a voucher maker answered from a queue: each call
// counts in `questions` and runs `meanwhile` first (what another client does
// while the question is open); a question beyond the queue fails the test
// and answers No.
inline ledger::ReplaceQuestion scripted_replace_answers(int& questions, std::deque<bool> answers,
                                                       std::function<void()> meanwhile = {}) {
    return [&questions, answers = std::move(answers), meanwhile = std::move(meanwhile)]() mutable {
        ++questions;
        if (meanwhile) meanwhile();
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected replace question";
            return false;
        }
        bool yes = answers.front();
        answers.pop_front();
        return yes;
    };
}

class VoucherTest : public AccountSetTest {
protected:

    // Rows of a table whose `column` holds `value`.
    std::int64_t count(const std::string& table, const std::string& column, const std::string& value) {
        return c().scalar("select count(*) from " + table + " where " + column + " = ?", {value})
            .integer()
            .value_or(-1);
    }

    // A voucher of two balanced lines.
    static ledger::Voucher simple_voucher(const std::string& number, const char* total = "100.00") {
        ledger::Voucher v;
        v.header.number = number;
        v.header.date = "2024-03-05";
        v.header.type = "转帐凭证";
        v.header.attachments = 1;
        v.header.maker = "张三";
        v.header.debit_total = amount(total);
        v.header.credit_total = amount(total);
        v.lines = {voucher_line("101", amount(total), Decimal()), voucher_line("501", Decimal(), amount(total))};
        return v;
    }
};

}  // namespace morvantis::testing
