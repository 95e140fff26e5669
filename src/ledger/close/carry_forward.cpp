#include "ledger/close/carry_forward.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "common/text.h"
#include "ledger/accounts/chart_of_accounts.h"
#include "ledger/vouchers/voucher_states.h"
#include "ledger/vouchers/voucher_store.h"
#include "metadata/template_upgrade.h"
#include "platform/db/bind_marks.h"
#include "platform/db/connection.h"

namespace morvantis::ledger {

namespace carry_forward_detail {

constexpr int kAmountPlaces = 4;
constexpr const char* kTransferVoucher = "转帐凭证";
constexpr const char* kProfitAccountName = "本年利润";

// Which column an account line's amount goes to; the line on 321 takes the
// other. An account closed on the credit side had debit minus credit in the
// period (expenses), one closed on the debit side credit minus debit
// (income).
enum class Side { Debit, Credit };

struct CarriedAccount {
    std::string code;  // a level-1 code: the accounts whose code begins with it are carried
    std::string name;  // the table's: the line's name only where the chart names no account of the code
};

struct CarryVoucher {
    std::string number;
    std::string summary;
    Side side = Side::Credit;  // of the account lines
    std::vector<CarriedAccount> accounts;
};

Side side_of(const CarryVoucher& v, const std::string& fx) {
    if (fx == "借") return Side::Debit;
    if (fx == "贷") return Side::Credit;
    throw db::DbError(db::DbError::Kind::Invalid, std::string("期末结转科目表") + metadata::kCarryAccountsTable + "中凭证" +
                                                      v.number + "的方向\"" + fx + "\"不是借或贷");
}

// The vouchers `numbers`, in that order, as the table sets them out: each
// voucher's accounts in the table's order, its summary and side those of its
// first row. A number without rows is a voucher of the 321 line alone.
std::vector<CarryVoucher> read_carry_vouchers(db::Connection& connection, const std::vector<std::string>& numbers) {
    std::vector<CarryVoucher> vouchers;
    for (const std::string& number : numbers) vouchers.push_back(CarryVoucher{number, {}, Side::Credit, {}});
    db::Params params(numbers.begin(), numbers.end());
    const auto rows = connection.query(std::string("select pzbh, zy, fx, km_code, km_name from ") +
                                           metadata::kCarryAccountsTable + " where pzbh in (" + db::bind_marks(numbers.size()) +
                                           ") order by ID",
                                       params);
    for (const auto& row : rows.rows) {
        const std::string number = trim(row[0].text());
        auto v = std::find_if(vouchers.begin(), vouchers.end(),
                              [&](const CarryVoucher& candidate) { return iequals(candidate.number, number); });
        if (v == vouchers.end()) continue;
        if (v->accounts.empty()) {
            v->summary = row[1].text();
            v->side = side_of(*v, trim(row[2].text()));
        }
        v->accounts.push_back({trim(row[3].text()), row[4].text()});
    }
    return vouchers;
}

VoucherLine line(const CarryVoucher& v, const std::string& code, const std::optional<std::string>& name, Side side,
                 const Decimal& amount) {
    const Decimal zero = Decimal().rounded(kAmountPlaces);
    VoucherLine l;
    l.account_code = code;
    l.account_name = name;
    l.summary = v.summary;
    l.debit = side == Side::Debit ? amount : zero;
    l.credit = side == Side::Credit ? amount : zero;
    return l;
}

// One account line of a close voucher.
struct CarryLine {
    std::string code;
    std::optional<std::string> name;
    Decimal amount;  // on the voucher's side, sign kept
};

using Chart = std::map<std::string, Account>;

// The name a close voucher's line gives the account of `code`: the chart's,
// else `given` (the table's).
std::optional<std::string> line_name(const Chart& chart, const std::string& code, std::optional<std::string> given) {
    if (auto name = chart_account_name(chart, code)) return name;
    return given;
}

// The voucher of `v` with the account lines `lines_of` gives each of its
// accounts, and the line on 321 for their total (named as `chart` names
// 321), then written in place of whatever the number held.
template <typename LinesOf>
Voucher write_carry_voucher(db::Connection& connection, const CloseVoucherStamp& stamp, const CarryVoucher& v,
                            const Chart& chart, LinesOf lines_of) {
    Voucher voucher;
    VoucherHeader& h = voucher.header;
    h.number = v.number;
    h.date = format_date(stamp.work_date);
    h.type = kTransferVoucher;
    h.attachments = 1;
    h.maker = stamp.maker;
    h.state = std::string(kPosted);
    Decimal total = Decimal().rounded(kAmountPlaces);
    for (const CarriedAccount& account : v.accounts) {
        for (const CarryLine& carried : lines_of(account)) {
            const Decimal amount = carried.amount.rounded(kAmountPlaces);
            voucher.lines.push_back(line(v, carried.code, carried.name, v.side, amount));
            total += amount;
        }
    }
    const Side counter = v.side == Side::Debit ? Side::Credit : Side::Debit;
    voucher.lines.push_back(
        line(v, kProfitAccount, line_name(chart, kProfitAccount, kProfitAccountName), counter, total));
    h.debit_total = total;
    h.credit_total = total;

    delete_voucher(connection, v.number);
    write_voucher(connection, voucher);
    return voucher;
}

// Debit minus credit of the posted lines of one account.
struct AccountBalance {
    std::string code;  // trimmed, as first met
    Decimal net;
};

// The posted balances per account (codes as the chart compares them, in code
// order), under the level-1 code each is carried with.
using CarriedBalances = std::map<std::string, std::map<std::string, AccountBalance>>;

CarriedBalances posted_balances(const std::vector<LineSums>& sums) {
    CarriedBalances balances;
    for (const LineSums& s : sums) {
        if (s.state != kPosted || !s.code) continue;
        AccountBalance& balance = balances[carried_group_of(*s.code)][account_key(*s.code)];
        if (balance.code.empty()) balance.code = trim(*s.code);
        balance.net += s.debit - s.credit;
    }
    return balances;
}

// The lines that close the accounts of `account` for the period: one per
// account holding a balance, its own, on its own code under the chart's
// spelling and name (the carried code itself under the table's name where
// the chart has none); an account whose lines even out gets none. Without
// any, the one line of the carried code with 0.
std::vector<CarryLine> closing_lines(const CarryVoucher& v, const CarriedAccount& account,
                                     const CarriedBalances& balances, const Chart& chart) {
    std::vector<CarryLine> lines;
    if (auto group = balances.find(account.code); group != balances.end()) {
        for (const auto& [key, balance] : group->second) {
            if (balance.net.is_zero()) continue;
            const bool carried = key == account_key(account.code);
            CarryLine l{balance.code, line_name(chart, key, carried ? std::optional(account.name) : std::nullopt),
                        v.side == Side::Credit ? balance.net : -balance.net};
            if (auto found = chart.find(key); found != chart.end()) l.code = found->second.code;
            lines.push_back(std::move(l));
        }
    }
    if (lines.empty()) lines.push_back({account.code, line_name(chart, account.code, account.name), Decimal()});
    return lines;
}

// Lines summed per state and account code as the database groups them:
// letter case and trailing blanks ignored, a NULL code a group of its own;
// each group named by the first spelling met. NULL amounts count as nothing.
class LineGroups {
public:
    void add(std::string_view state, std::optional<std::string_view> code, const std::optional<Decimal>& debit,
             const std::optional<Decimal>& credit) {
        key_.clear();
        append_folded(key_, state);
        if (code) {
            key_ += '\x1f';
            append_folded(key_, *code);
        }
        auto found = index_.find(key_);
        if (found == index_.end()) {
            LineSums sums;
            sums.state = trim(state);
            if (code) sums.code = std::string(*code);
            groups_.push_back(std::move(sums));
            found = index_.emplace(key_, groups_.size() - 1).first;
        }
        LineSums& group = groups_[found->second];
        if (debit) group.debit += *debit;
        if (credit) group.credit += *credit;
    }

    std::vector<LineSums> take() { return std::move(groups_); }

private:
    static void append_folded(std::string& out, std::string_view text) {
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        for (char c : text) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }

    std::string key_;
    std::unordered_map<std::string, std::size_t> index_;
    std::vector<LineSums> groups_;
};

}  // namespace carry_forward_detail

std::vector<std::string> close_account_codes(db::Connection& connection) {
    namespace cfd = carry_forward_detail;
    std::vector<std::string> numbers = period_end_voucher_numbers();
    numbers.emplace_back(kYearEndVoucherNumber);
    std::vector<std::string> all;
    for (const cfd::CarryVoucher& v : cfd::read_carry_vouchers(connection, numbers))
        for (const cfd::CarriedAccount& a : v.accounts) all.push_back(a.code);
    all.emplace_back(kProfitAccount);
    return all;
}

std::string carried_group_of(std::string_view code) {
    // The first three characters (UTF-8), as SUBSTRING(km_code,1,3).
    std::size_t end = 0;
    for (int n = 0; n < 3 && end < code.size(); ++n) {
        ++end;
        while (end < code.size() && (static_cast<unsigned char>(code[end]) & 0xC0) == 0x80) ++end;
    }
    return std::string(code.substr(0, end));
}

std::vector<CarriedGroup> period_end_carried_groups(db::Connection& connection) {
    namespace cfd = carry_forward_detail;
    std::vector<CarriedGroup> groups;
    for (const cfd::CarryVoucher& v : cfd::read_carry_vouchers(connection, period_end_voucher_numbers()))
        for (const cfd::CarriedAccount& account : v.accounts) {
            const bool seen = std::any_of(groups.begin(), groups.end(),
                                          [&](const CarriedGroup& g) { return g.code == account.code; });
            if (!seen) groups.push_back({account.code, v.side == cfd::Side::Credit});
        }
    return groups;
}

const std::vector<std::string>& period_end_voucher_numbers() {
    // The reserved close numbers but the year-end's.
    static const std::vector<std::string> numbers = [] {
        std::vector<std::string> month_end;
        for (const char* number : kCloseVoucherNumbers)
            if (std::string_view(number) != kYearEndVoucherNumber) month_end.emplace_back(number);
        return month_end;
    }();
    return numbers;
}

std::vector<LineSums> read_unclosed_line_sums(db::Connection& connection, const std::vector<std::string>& left_out) {
    namespace cfd = carry_forward_detail;
    db::Params params{std::string(kUnreviewed), std::string(kApproved), std::string(kRejected), std::string(kPosted)};
    std::string where = " from jzpz2 where flag in (?, ?, ?, ?)";
    if (!left_out.empty()) {
        // The bare column, not coalesce(j0, ''): a function's result loses the
        // column's case-insensitive comparison on the embedded engine, and a
        // close voucher numbered in other letters would then be counted.
        where += " and (j0 is null or j0 not in (" + db::bind_marks(left_out.size()) + "))";
        params.insert(params.end(), left_out.begin(), left_out.end());
    }
    std::vector<LineSums> sums;
    if (!connection.round_trips_are_cheap()) {
        // The server groups and sums where the lines are.
        auto result = connection.query("select flag, km_code, sum(j28), sum(j29)" + where + " group by flag, km_code",
                                       params);
        sums.reserve(result.rows.size());
        for (auto& row : result.rows) {
            LineSums s;
            s.state = trim(row[0].text());
            if (!row[1].is_null()) s.code = row[1].text();
            s.debit = row[2].decimal().value_or(Decimal());
            s.credit = row[3].decimal().value_or(Decimal());
            sums.push_back(std::move(s));
        }
        return sums;
    }
    // In process, one pass over the lines summed here costs less than the
    // engine's grouping, which sorts every line by state and code first.
    cfd::LineGroups groups;
    connection.query_typed("select flag, km_code, j28, j29" + where, params, [&](const db::TypedRow& row) {
        groups.add(row.text(0), row.is_null(1) ? std::nullopt : std::optional<std::string_view>(row.text(1)),
                   row.decimal(2), row.decimal(3));
    });
    return groups.take();
}

std::vector<Voucher> make_period_end_carry_vouchers(db::Connection& connection, const CloseVoucherStamp& stamp,
                                                    const std::vector<LineSums>& sums) {
    namespace cfd = carry_forward_detail;
    const cfd::CarriedBalances balances = cfd::posted_balances(sums);

    db::Transaction transaction(connection);
    lock_voucher_tables(connection);
    const std::vector<cfd::CarryVoucher> vouchers = cfd::read_carry_vouchers(connection, period_end_voucher_numbers());
    // Every account the vouchers name, read once for their names.
    std::vector<std::string> codes{kProfitAccount};
    for (const cfd::CarryVoucher& v : vouchers)
        for (const cfd::CarriedAccount& account : v.accounts) {
            codes.push_back(account.code);
            if (auto group = balances.find(account.code); group != balances.end())
                for (const auto& [key, balance] : group->second) codes.push_back(balance.code);
        }
    const cfd::Chart chart = find_accounts(connection, codes);
    std::vector<Voucher> written;
    for (const cfd::CarryVoucher& v : vouchers) {
        written.push_back(
            cfd::write_carry_voucher(connection, stamp, v, chart, [&](const cfd::CarriedAccount& account) {
                return cfd::closing_lines(v, account, balances, chart);
            }));
    }
    transaction.commit();
    return written;
}

std::vector<Voucher> make_period_end_carry_vouchers(db::Connection& connection, const CloseVoucherStamp& stamp) {
    db::Transaction transaction(connection);
    lock_voucher_tables(connection);
    auto written = make_period_end_carry_vouchers(
        connection, stamp, read_unclosed_line_sums(connection, period_end_voucher_numbers()));
    transaction.commit();
    return written;
}

Voucher make_year_end_profit_voucher(db::Connection& connection, const CloseVoucherStamp& stamp) {
    namespace cfd = carry_forward_detail;
    db::Transaction transaction(connection);
    lock_voucher_tables(connection);
    const AccountTurnover profit = read_turnover(connection, kProfitAccount);
    const cfd::CarryVoucher year_end = cfd::read_carry_vouchers(connection, {kYearEndVoucherNumber}).front();
    std::vector<std::string> codes{kProfitAccount};
    for (const cfd::CarriedAccount& account : year_end.accounts) codes.push_back(account.code);
    const cfd::Chart chart = find_accounts(connection, codes);
    Voucher written =
        cfd::write_carry_voucher(connection, stamp, year_end, chart, [&](const cfd::CarriedAccount& account) {
            return std::vector<cfd::CarryLine>{
                {account.code, cfd::line_name(chart, account.code, account.name), profit.credit - profit.debit}};
        });
    transaction.commit();
    return written;
}

}  // namespace morvantis::ledger
