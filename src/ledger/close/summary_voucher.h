#pragma once
// Summary vouchers of one amount: a whole list turned into one voucher whose
// amount the calling list works out itself (cost adjustments CB001, salaries
// G001, the stock count P001). The number is the prefix followed by "001" and
// is reused by every run; the voucher is dated with the working date and its
// accounts are the template's plain codes and names.
//
//   make_voucher_from_amount  the first template row of the kind and case:
//                             the credit line, then the debit line
//   make_stock_count_voucher  every template row in order: a debit line and
//                             a credit line each, all of the full amount
//
// A stored voucher of the number is replaced after Yes to the replace
// question when it is unposted (in review) or closed (its amounts are rolled
// into the balances already); one posted to the ledger refuses the run,
// naming it, since replacing it would leave its amounts in the balances and
// count them twice: it must be unposted first.
//
// The rows a voucher sums (SummedRows: cost adjustments, count rows) record
// the voucher that covers them, so that a close's amounts are never counted
// again: `pzh` holds the number of the summary voucher that last summed the
// row, and `pzjz` is set to 1 when that voucher, closed, is replaced (the
// number is reused, the row's amount stays in the balances for good). A
// posted row is uncovered unless a closed voucher covers it: `pzjz` set, or
// `pzh` naming the stored voucher while that one is closed. A run sums the
// uncovered rows only; in its transaction it seals the rows of the closed
// voucher it replaces (or forgets the number on the rows of an unposted one)
// and records its number on the rows it summed.
//
// The question is asked before the transaction begins (call these outside a
// transaction); the deletion of the old voucher and the writing of the new
// one are then one transaction under the voucher lock, and a voucher of the
// number that changed in between refuses the run. The caller shows the
// returned message once the call has returned.
#include <functional>
#include <string>
#include <string_view>

#include "common/date_text.h"
#include "common/decimal.h"
#include "ledger/close/generated_voucher.h"
#include "platform/db/value.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::ledger {

struct SummaryVoucherRequest {
    std::string form_name;      // the template kind: "成本调整", "员工工资", "库存盘点"
    std::string category;       // the template case: "价格调高", "盘盈", ...
    std::string summary;        // written as given to every line's j2, also when empty
    std::string number_prefix;  // "CB", "G", "P": the voucher is the prefix + "001"
    Decimal amount;             // the voucher amount, stored as "0.0000"
    CivilDate work_date;        // the date of the header and of every line
    std::string maker;          // the operator, written to j6
};

// The rows of a kind that its summary voucher sums. The table keeps `ID`,
// the amount column, the posting state column (if any) and the two cover
// columns `pzh` and `pzjz`.
struct SummedRows {
    std::string table;          // "cbtz", "pdb", "yggz"
    std::string amount_column;  // "tzje", "ykje", "SFGZ"
    std::string state_column;   // "rzzt"; empty: every row counts as posted
    std::function<bool(std::string_view)> is_posted;  // reads the state column
    Decimal total;  // the caller's uncovered_rows_total, signed: checked in the run
    // The rows a list shows, when the voucher sums those alone: " where ..."
    // over the table's columns with its bound values; empty for the table.
    std::string condition = {};
    db::Params condition_params = {};
};

// The number a summary voucher of the prefix is stored under ("CB001").
std::string summary_voucher_number(const std::string& number_prefix);

// The signed sum of the amounts (NULL as 0) of the posted rows that no
// closed voucher of the prefix covers: what a run makes its voucher of.
// Reads only; throws db::DbError.
Decimal uncovered_rows_total(db::Connection& connection, const SummedRows& rows, const std::string& number_prefix);

// Whether a posted row is covered by a closed voucher of the prefix: its
// amount is in the balances, so whatever reverses the row must refuse.
bool rows_closed_in_ledger(db::Connection& connection, const SummedRows& rows, const std::string& number_prefix);

// Forgets the voucher of the prefix on the rows it covers, as the voucher
// is deleted with the rows' unposting (inside the caller's transaction);
// rows sealed by a close keep their mark. Throws db::DbError.
void release_covered_rows(db::Connection& connection, const SummedRows& rows, const std::string& number_prefix);

// Refused with nothing written: a number that breaks the number rules, a
// working date that is not a date, no template row of the kind and case, a
// template account beginning with "#" (there is no record to read it from),
// a stored voucher of the number posted to the ledger, or one that changed
// while the question was open. With the rows summed (the overloads taking
// `summed`), also refused when the uncovered total read in the run's
// transaction is no longer `summed.total` (rows posted, unposted or changed
// meanwhile). Kept: No to the replace question. Database failures throw
// db::DbError and leave everything as it was.
MakeResult make_voucher_from_amount(db::Connection& connection, const SummaryVoucherRequest& request,
                                    const ReplaceQuestion& ask);
MakeResult make_voucher_from_amount(db::Connection& connection, const SummaryVoucherRequest& request,
                                    const ReplaceQuestion& ask, const SummedRows& summed);
MakeResult make_stock_count_voucher(db::Connection& connection, const SummaryVoucherRequest& request,
                                    const ReplaceQuestion& ask);
MakeResult make_stock_count_voucher(db::Connection& connection, const SummaryVoucherRequest& request,
                                    const ReplaceQuestion& ask, const SummedRows& summed);

}  // namespace morvantis::ledger
