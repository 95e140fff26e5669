#pragma once
// The carry-forward vouchers the ledger closes write: at the month-end
// JZ001 (expenses, cost of sales and non-operating expenses into 321),
// JZ002 (sales and non-operating income into 321) and JZ003 (the sales
// discount into 321); at the year-end YZ001 (the year's profit from 321
// into retained earnings 322001). Which accounts each carries, under which
// names, summary and side, is the account set's data (jzkmgs, made with the
// set's template beside the voucher templates), read under the lock.
//
// Each voucher replaces the voucher of its number whatever its state, the
// one exception to the rule that booked vouchers stay: the balances earlier
// closes rolled from it stay in the chart. It is written through the voucher
// store as posted (已登帐), dated with the working date, as a transfer
// voucher with one attachment, signed by the operator; its lines name their
// accounts as the chart does, as every voucher the program makes does (the
// table's name stands only where the chart has no name for the account).
//
// The table names level-1 accounts; each carries every account whose code
// begins with its three characters. A month-end voucher closes each of them
// that holds a balance of the period on its own code (debit minus credit of
// its posted lines, in code order), so that every income and expense
// account, sub-accounts included, is even after the close; an account whose
// lines even out gets no line, and a level-1 account with none at all gets
// its one line with 0. An account line's amount is rounded to
// "0.0000"; the line on 321 and the header's totals are the sum of the
// rounded amounts, so every voucher balances. Amounts keep their sign: an
// expense account whose credits exceed its debits gets a negative amount on
// the same side.
//
// Transaction and lock: each call runs in one transaction (joining the
// caller's) under the voucher lock (lock_voucher_tables). Nothing is
// refused here: the close checks the states and the accounts first.
// Database failures throw db::DbError and leave the transaction to roll
// back; so does a side in the table other than 借 or 贷 (DbError(Invalid)).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/date_text.h"
#include "common/decimal.h"
#include "ledger/vouchers/voucher.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::ledger {

inline constexpr const char* kProfitAccount = "321";

// The accounts the close vouchers book to, as the table sets them out, and
// 321; the chart must hold each.
std::vector<std::string> close_account_codes(db::Connection& connection);

// Who and when a close voucher records.
struct CloseVoucherStamp {
    CivilDate work_date;
    std::string maker;  // the operator, written to j6
};

// The level-1 account a code is carried with: its first three characters
// (as SUBSTRING(km_code,1,3)).
std::string carried_group_of(std::string_view code);

// A level-1 account the month-end vouchers carry, once, in the table's
// order, and the side its lines take: credit for the expenses (the period's
// debit minus credit), debit for the income.
struct CarriedGroup {
    std::string code;
    bool credited = true;
};
std::vector<CarriedGroup> period_end_carried_groups(db::Connection& connection);

// The numbers the closes write: JZ001 to JZ003 at the month-end, YZ001 at
// the year-end.
const std::vector<std::string>& period_end_voucher_numbers();
inline constexpr const char* kYearEndVoucherNumber = "YZ001";

// The lines of one state and account code as stored, summed (NULL as 0).
struct LineSums {
    std::string state;                // flag
    std::optional<std::string> code;  // km_code as stored
    Decimal debit;
    Decimal credit;
};

// The lines not yet closed (in review or posted) summed per state and
// account code as the database compares them (letter case and trailing
// blanks ignored), leaving out every line of the vouchers `left_out` (the
// vouchers a close is about to replace), in no particular order. One read
// of the lines: grouped by the server engine, summed in one pass here on
// the embedded engine (whose grouping would sort every line first).
std::vector<LineSums> read_unclosed_line_sums(db::Connection& connection, const std::vector<std::string>& left_out);

// Writes JZ001, JZ002 and JZ003 from the posted entries of `sums` (as
// read_unclosed_line_sums returns them, leaving out JZ001 to JZ003) and
// returns them as written.
std::vector<Voucher> make_period_end_carry_vouchers(db::Connection& connection, const CloseVoucherStamp& stamp,
                                                    const std::vector<LineSums>& sums);
// The same, reading the sums itself.
std::vector<Voucher> make_period_end_carry_vouchers(db::Connection& connection, const CloseVoucherStamp& stamp);

// Writes YZ001: 322001 credited, 321 debited, with x4 - x3 of 321 as the
// earlier closes left them. Returns it as written.
Voucher make_year_end_profit_voucher(db::Connection& connection, const CloseVoucherStamp& stamp);

}  // namespace morvantis::ledger
