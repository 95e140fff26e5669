#include "ledger/close/ledger_close.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "common/text.h"
#include "ledger/accounts/chart_of_accounts.h"
#include "ledger/close/carried_openings.h"
#include "ledger/vouchers/voucher_states.h"
#include "ledger/vouchers/voucher_store.h"
#include "platform/db/connection.h"

namespace morvantis::ledger {

namespace ledger_close_detail {

enum class CloseKind { Month, Year };

bool any_line_in(const std::vector<LineSums>& sums, std::string_view state) {
    for (const LineSums& s : sums)
        if (s.state == state) return true;
    return false;
}

// The codes the close would book to that the chart lacks: the posted
// lines' codes, trimmed, in code order, then the close accounts; each once.
std::vector<std::string> missing_codes(db::Connection& connection, const std::vector<LineSums>& sums) {
    std::set<std::string> chart;
    for (const Account& account : read_accounts(connection)) chart.insert(ascii_lower(account.code));
    std::vector<std::string> codes;
    for (const LineSums& s : sums)
        if (s.state == kPosted) codes.push_back(trim(s.code.value_or("")));
    std::sort(codes.begin(), codes.end());
    const std::vector<std::string> close_accounts = close_account_codes(connection);
    codes.insert(codes.end(), close_accounts.begin(), close_accounts.end());
    std::vector<std::string> missing;
    std::set<std::string> seen;
    for (const std::string& code : codes) {
        const std::string key = ascii_lower(code);
        if (!chart.contains(key) && seen.insert(key).second) missing.push_back(code);
    }
    return missing;
}

std::optional<CloseOutcome> refusal(db::Connection& connection, const std::vector<LineSums>& sums, CloseKind kind) {
    auto refused = [](std::string why) { return CloseOutcome{false, std::move(why), false}; };
    // Named first: reviewing or posting it is refused too, it is made again.
    if (auto stale = out_of_date_vouchers(connection, {kUnreviewed, kApproved, kRejected, kPosted}); !stale.empty())
        return refused(out_of_date_refusal(stale, kind == CloseKind::Month ? "期末结帐" : "年末结帐"));
    if (any_line_in(sums, kUnreviewed)) return refused(kUnreviewedLinesRefusal);
    if (any_line_in(sums, kApproved)) return refused(kApprovedLinesRefusal);
    if (any_line_in(sums, kRejected)) return refused(kRejectedLinesRefusal);
    // The year-end rolls income and expenses into the openings: they must
    // have passed through 321 and its voucher at a month-end close first.
    if (kind == CloseKind::Year && any_line_in(sums, kPosted)) return refused(kMonthEndFirstRefusal);
    if (auto missing = missing_codes(connection, sums); !missing.empty())
        return CloseOutcome{false, missing_accounts_message(missing), true};
    // A close with nothing to close changes nothing. Every close moves every
    // posted line to closed, so what is posted is what came since the last
    // close (the vouchers a close replaces left out); the year-end empties
    // the turnover, so turnover is what month-end closes (or the openings of
    // a set started in the year) brought since the last year-end.
    if (kind == CloseKind::Month && !any_line_in(sums, kPosted)) return refused(kNothingPostedSinceCloseRefusal);
    if (kind == CloseKind::Year && !holds_turnover(connection)) return refused(kNoMonthEndSinceYearEndRefusal);
    return std::nullopt;
}

// The posted sums and the new vouchers' lines per trimmed code.
std::vector<AccountTurnover> turnover(const std::vector<LineSums>& sums, const std::vector<Voucher>& written) {
    std::map<std::string, AccountTurnover> by_code;
    auto add = [&](const std::string& code, const Decimal& debit, const Decimal& credit) {
        AccountTurnover& t = by_code.try_emplace(ascii_lower(code), AccountTurnover{code, Decimal(), Decimal()})
                                 .first->second;
        t.debit += debit;
        t.credit += credit;
    };
    for (const LineSums& s : sums)
        if (s.state == kPosted) add(trim(s.code.value_or("")), s.debit, s.credit);
    for (const Voucher& v : written)
        for (const VoucherLine& l : v.lines)
            add(trim(l.account_code.value_or("")), l.debit.value_or(Decimal()), l.credit.value_or(Decimal()));
    std::vector<AccountTurnover> all;
    all.reserve(by_code.size());
    for (auto& entry : by_code) all.push_back(std::move(entry.second));
    return all;
}

CloseOutcome close_ledger(db::Connection& connection, const CloseVoucherStamp& stamp, CloseKind kind) {
    db::Transaction transaction(connection);
    lock_voucher_tables(connection);
    lock_chart_of_accounts(connection);
    // The vouchers about to be replaced count nowhere: not in the checks,
    // not in the amounts, not in the roll.
    const std::vector<std::string> replaced = kind == CloseKind::Month
                                                  ? period_end_voucher_numbers()
                                                  : std::vector<std::string>{kYearEndVoucherNumber};
    const std::vector<LineSums> sums = read_unclosed_line_sums(connection, replaced);
    if (auto why = refusal(connection, sums, kind)) {
        transaction.commit();  // nothing written
        return *why;
    }

    const std::vector<Voucher> written = kind == CloseKind::Month
                                             ? make_period_end_carry_vouchers(connection, stamp, sums)
                                             : std::vector<Voucher>{make_year_end_profit_voucher(connection, stamp)};
    keep_turnover_as_last_month(connection);
    add_turnover(connection, turnover(sums, written));
    move_voucher_states(connection, {kPosted}, kClosed);
    if (kind == CloseKind::Year) {
        open_new_year(connection);
        even_carried_openings(connection);
    }
    transaction.commit();
    return {true, {}, false};
}

}  // namespace ledger_close_detail

std::string missing_accounts_message(const std::vector<std::string>& codes) {
    std::string message;
    for (const std::string& code : codes) {
        if (!message.empty()) message += "\n";
        message += "凭证中的科目:" + code + "不存在!";
    }
    return message;
}

CloseOutcome close_month(db::Connection& connection, const CloseVoucherStamp& stamp) {
    namespace lcd = ledger_close_detail;
    return lcd::close_ledger(connection, stamp, lcd::CloseKind::Month);
}

CloseOutcome close_year(db::Connection& connection, const CloseVoucherStamp& stamp) {
    namespace lcd = ledger_close_detail;
    return lcd::close_ledger(connection, stamp, lcd::CloseKind::Year);
}

}  // namespace morvantis::ledger
