#pragma once
// The rows a summary voucher sums, and the record of which voucher covers
// each of them, so that a close's amounts are never counted again.
//
// The summed table keeps `ID`, an amount column and the two cover columns:
// `pzh` holds the number of the summary voucher that last summed the row, and
// `pzjz` is set to 1 when that voucher, closed, is replaced (the number is
// reused, the row's amount stays in the balances for good). A row counts
// when it is posted (a table without a posting state: every row); a counting
// row is covered when a closed voucher covers it: `pzjz` set, or `pzh`
// naming the stored voucher while that one is closed. A run sums the
// uncovered rows only; in its transaction it seals the rows of the closed
// voucher it replaces and records its number on the rows it summed.
#include <optional>
#include <string>
#include <vector>

#include "common/decimal.h"
#include "platform/db/paged_recordset.h"
#include "platform/db/value.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::ledger {

// The rows of a kind that its summary voucher sums.
struct SummedRows {
    std::string table;          // "cbtz", "pdb", "fkd"
    std::string amount_column;  // "tzje", "ykje", "je"
    std::string state_column;   // "rzzt"; empty: the table keeps no posting state, every row counts
    std::string posted_state;   // the state a posted row holds, spaces around it aside: "已入帐"
    Decimal total;  // the caller's uncovered_rows_total, signed: checked in the run
    // The rows a list shows, when the voucher sums those alone: empty, or
    // " where ..." over the table's columns with its bound values.
    std::string condition = {};
    db::Params condition_params = {};
    // Besides the amount and the posting state, the columns whose values
    // the voucher's lines carry (a settlement voucher's groups): a row
    // changed in one of them is no longer what the voucher summed.
    std::vector<std::string> line_columns = {};
};

// The number a summary voucher of the prefix is stored under ("CB001").
std::string summary_voucher_number(const std::string& number_prefix);

// The condition (SQL text with "?" placeholders, and its values) that keeps
// the rows of a summed table no closed voucher of `number` covers, the
// stored voucher of the number being closed or not: the one reading of the
// cover columns, for every query and update over uncovered rows.
struct UncoveredCondition {
    std::string sql;
    db::Params params;
};
UncoveredCondition uncovered_condition(const std::string& number, bool stored_closed);

// The condition (SQL text over the cover columns of `table`, its name as the
// query around it refers to it) that keeps the rows no summary voucher
// holds: not sealed, and recording no voucher or one that is no longer
// stored (deleted by hand: a run sums such a row again). The one reading of
// what a register's row still waits for.
std::string unsummed_rows_condition(const std::string& table);

// The stored summary vouchers, not closed, that hold rows of `table`: each
// voucher a row records that is not sealed, once, by number. What a
// business close that takes the rows away leaves such a voucher alone to
// carry. Reads only; throws db::DbError.
std::vector<std::string> unclosed_vouchers_holding_rows(db::Connection& connection, const std::string& table);

// In a business close's transaction, under its lockout, before it takes the
// rows of `table` away: marks the stored vouchers not closed that hold them
// (voucher_store.h, voucher_holds_cleared_rows), so that no run replaces
// and no one deletes them before they are closed. Throws db::DbError.
void mark_vouchers_holding_rows_taken_away(db::Connection& connection, const std::string& table);

// Whether `table` keeps the cover columns: its rows are summed by a
// summary voucher. False for a table that does not exist.
bool keeps_voucher_cover(db::Connection& connection, const std::string& table);

// Whether the stored voucher of the number is closed.
bool stored_voucher_closed(db::Connection& connection, const std::string& number);

// The signed sum of the amounts (NULL as 0) of the counting rows that no
// closed voucher of the prefix covers: what a run makes its voucher of.
// Reads only; throws db::DbError.
Decimal uncovered_rows_total(db::Connection& connection, const SummedRows& rows, const std::string& number_prefix);

// The same for the voucher of `number`, its stored voucher closed or not.
Decimal summed_rows_total(db::Connection& connection, const SummedRows& rows, const std::string& number,
                          bool stored_closed);

// Whether a counting row is covered by a closed voucher of the prefix: its
// amount is in the balances, so whatever reverses the row must refuse.
bool rows_closed_in_ledger(db::Connection& connection, const SummedRows& rows, const std::string& number_prefix);

// Whether a change of summed rows must be refused because a booked voucher
// of the prefix holds them: its amounts stay in the ledger while the rows
// would say otherwise. `action` names the change ("反入帐", "修改", "删除").
// With `row_id` null the change is of every counting row (an unpost all):
// refused while the stored voucher is posted or closed, or a counting row
// is covered by a closed one. With the `ID` of one row: refused when that
// row is covered by a closed voucher, or records a stored voucher (the
// prefix's, or one an older set renumbered) while it is posted. The refusal
// reads "记帐凭证" + number + "已登帐,请先反登帐后再" + action + "！"
// (posted) or "记帐凭证" + number + "已结转,不能" + action + "！" (closed);
// nullopt when the change may go on. Reads only: call it under the voucher
// lock, in the change's transaction.
std::optional<std::string> booked_cover_refusal(db::Connection& connection, const SummedRows& rows,
                                                const std::string& number_prefix, const std::string& action,
                                                const db::Value& row_id = db::Value());

// A write of one summed row, inside the write's own transaction (a list's
// write guard, the net pay): takes the voucher lock; a row a booked voucher
// covers refuses an update or a delete (booked_cover_refusal, "修改" or
// "删除"). Otherwise, when the write deletes the row or changes what a
// voucher sums of it (the amount, the posting state, a line column; an
// empty text is no value, an amount compared as a number, a text trimmed),
// the stored voucher the row records, not booked and not holding rows a
// business close took away, is marked out of date (voucher_store.h): it can
// no longer be approved, posted or closed until a run makes it again. An
// insert, or a change of another column (a remark), leaves it as it is.
// Returns the refusal, nullopt when the write may go on. Throws
// db::DbError.
std::optional<std::string> take_summed_row_write(db::Connection& connection, const SummedRows& rows,
                                                 const std::string& number_prefix, const db::RowWrite& write);

// The write guard of a list over summed rows: take_summed_row_write, its
// refusal thrown as db::WriteRefused.
db::WriteGuard summed_rows_guard(SummedRows rows, std::string number_prefix);

// Forgets the voucher of the prefix on the rows it covers, as the voucher
// is deleted with the rows' unposting (inside the caller's transaction);
// rows sealed by a close keep their mark. Throws db::DbError.
void release_covered_rows(db::Connection& connection, const SummedRows& rows, const std::string& number_prefix);

// In a run's transaction, under the voucher lock, with the stored voucher of
// `number` about to be replaced: seals the rows of a closed one, then
// records `number` on the uncovered counting rows (those of the condition)
// that do not hold it yet. An unposted voucher replaced no longer holds the
// amounts of rows a run over fewer rows leaves out: their record of it is
// forgotten. A row whose mark stays as it is is not written. Throws
// db::DbError.
void cover_summed_rows(db::Connection& connection, const SummedRows& rows, const std::string& number,
                       bool replacing_closed);

}  // namespace morvantis::ledger
