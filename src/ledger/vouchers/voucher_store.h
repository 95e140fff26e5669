#pragma once
// The voucher store: the one place that reads and writes the voucher tables
// `jzpz1` (headers) and `jzpz2` (lines). Every voucher writer of the system
// goes through it: the entry window, the review, posting, the closes and the
// voucher makers.
//
// A voucher is found by its number, taken trimmed (the tables compare text
// without regard to letter case and trailing blanks). A voucher "exists"
// when either table holds a row of the number: a header without lines and
// lines without a header both count, so no second header of a number arises.
//
// Every write runs in one db::Transaction, which joins the caller's when
// there is one. Writes first lock the voucher tables against other clients'
// voucher writes until the (outermost) transaction ends, so a number tested
// free stays free until it is written. Refusals throw VoucherError before
// anything is written; database failures throw db::DbError and leave the
// transaction to roll back.
//
// Every voucher written balances as stored: its lines' amounts, each kept
// at four places ("0.0000"), sum to the same debit and credit, and its
// header totals, when given, agree. A voucher whose lines are all zero as
// stored (or that has none) says nothing and is refused too, except the
// carry-forward vouchers of the closes, which record a close even when
// nothing was carried.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/vouchers/voucher.h"
#include "ledger/vouchers/voucher_error.h"
#include "platform/db/connection.h"

namespace morvantis::db {
class Connection;
struct TableDef;
}  // namespace morvantis::db

namespace morvantis::ledger {

inline constexpr int kMaxVoucherNumberLength = 20;  // characters

// The voucher tables, headers and lines, for the begin of a writer's
// transaction (db::Connection::begin(tables)): a change of either by
// another client then makes the writer begin again before anything of it
// runs.
std::vector<std::string> voucher_tables();

// The operator's messages of the number rules.
inline constexpr const char* kEmptyVoucherNumberMessage = "请输入凭证编号!";
inline constexpr const char* kVoucherNumberTooLongMessage = "凭证编号不能超过20位!";
inline constexpr const char* kVoucherNumberTakenMessage = "已有此凭号的单据!";
inline constexpr const char* kVoucherNumberHeldMessage = "已有此凭证编号的单据!";
inline constexpr const char* kUnbalancedMessage = "单据的借贷两方不相等!";
inline constexpr const char* kZeroVoucherMessage = "凭证的借贷金额不能全部为零!";

// The numbers the month-end and year-end close write their carry-forward
// vouchers under; the close replaces them unasked, so none is entered by
// hand.
inline constexpr const char* kCloseVoucherNumbers[] = {"JZ001", "JZ002", "JZ003", "YZ001"};
bool is_close_voucher_number(std::string_view number);

// Why `number` (trimmed) cannot name a voucher: empty, or longer than 20
// characters (counted as characters, not bytes). nullopt when it can.
std::optional<std::string> voucher_number_problem(std::string_view number);

// Why the store refuses the voucher's amounts (kUnbalancedMessage,
// kZeroVoucherMessage), as they would be stored; nullopt when it takes
// them. For makers that check a voucher before they ask or write anything.
std::optional<std::string> voucher_amounts_problem(const Voucher& voucher);

// --- Reading -------------------------------------------------------------

// The voucher of the number: its header (the first, should there be more)
// and its lines in the order they were written. nullopt without a header.
std::optional<Voucher> read_voucher(db::Connection& connection, std::string_view number);
// The lines of the number in the order they were written, with or without
// a header.
std::vector<VoucherLine> read_voucher_lines(db::Connection& connection, std::string_view number);

// A header or a line of the number is stored.
bool voucher_exists(db::Connection& connection, std::string_view number);
// Its select, for a reader that sends it with others (a row: it exists).
db::Connection::BatchStatement voucher_exists_read(std::string_view number);

// The header's state; for lines without a header the state of the first
// line; "" when the row holds none; nullopt when the voucher does not exist.
std::optional<std::string> voucher_state(db::Connection& connection, std::string_view number);

// kClosed when a header or line of the number is closed, else kPosted when
// one is posted, else nullopt. Either table counts, so a voucher whose rows
// disagree is still seen as in the books.
std::optional<std::string> voucher_booked_state(db::Connection& connection, std::string_view number);
// Its select, and the state its rows tell.
db::Connection::BatchStatement voucher_booked_read(std::string_view number);
std::optional<std::string> booked_state_in(const db::ResultSet& found);
inline bool voucher_is_booked(db::Connection& connection, std::string_view number) {
    return voucher_booked_state(connection, number).has_value();
}

// --- Writing -------------------------------------------------------------

// Stores a new voucher: the lines first (each carrying the header's number,
// state and date), then the header. Returns the header's ID. Throws
// VoucherError for a number that breaks the number rules or is taken (a
// header or lines of it stored), a state that is not one of the five
// words, or a date that is not a date; nothing is written then.
std::int64_t write_voucher(db::Connection& connection, const Voucher& voucher);
// The same for a writer that does not want the ID: the rows are sent with
// the transaction's next round trip (on the server, with the commit of a
// posting that makes its vouchers last), and a failure to store them is
// thrown there, the whole transaction rolling back.
void add_voucher(db::Connection& connection, const Voucher& voucher);

// Writes a stored voucher again, as the entry window saves a loaded one:
// the header row of `stored_number` keeps its ID and takes every header
// value of `voucher` (a changed number as well), the lines stored under
// `stored_number` go and the voucher's lines are written under its number.
// Returns the header's ID. Throws VoucherError when no header of
// `stored_number` is stored, when its header or a line of it is in another
// state than unreviewed or rejected (approved, posted or closed meanwhile),
// when another voucher holds the new number, when the number changes while
// register rows hold the voucher (voucher_held_by_rows: they would stay
// with the old number, and a run would sum them again beside it), and for
// the same faults as write_voucher; nothing is written then.
std::int64_t rewrite_voucher(db::Connection& connection, std::string_view stored_number, const Voucher& voucher);

// Deletes the header and then every line of the number, whatever their
// state. Returns whether anything was deleted. Whoever must keep booked
// vouchers tests voucher_is_booked first.
bool delete_voucher(db::Connection& connection, std::string_view number);
// Deletes the voucher as delete_voucher does unless it is booked (posted to
// the ledger or closed): then nothing is deleted and the booked state is
// returned.
std::optional<std::string> delete_unbooked_voucher(db::Connection& connection, std::string_view number);
// Deletes the voucher as the entry window does: only while its header and
// every line of it are unreviewed or rejected, and while it holds no amount
// of rows a business close took away (below). Returns whether anything was
// deleted (false when the voucher is gone already). Throws VoucherError,
// deleting nothing, when a row of it is in another state or it holds such
// amounts.
bool delete_editable_voucher(db::Connection& connection, std::string_view number);

// "记帐凭证" + number + "不存在!": a voucher acted on that is no longer stored.
std::string missing_voucher_text(std::string_view number);

// --- Amounts a business close took away ----------------------------------
//
// A summary voucher sums rows of a register that the business close clears.
// The close marks, on the header (`ywjz`), each stored voucher that holds
// rows it takes away: from then on their amounts are in that voucher alone.
// The mark goes with the header (a new number, a state move) and goes only
// with it; nothing takes it off. A header of a set made before the column
// reads as unmarked.

// "记帐凭证" + number + "中有期末结转时已清除的单据金额": how the refusals
// about such a voucher begin.
std::string cleared_rows_held_text(std::string_view number);

// Whether a header of the number holds amounts of rows a close took away.
bool voucher_holds_cleared_rows(db::Connection& connection, std::string_view number);

// Marks the headers of `numbers` as holding rows a close takes away, in a
// transaction joining the close's, under the voucher lock. Throws
// db::DbError.
void mark_vouchers_holding_cleared_rows(db::Connection& connection, const std::vector<std::string>& numbers);

// SQL text keeping what names a stored voucher: `number_expression` (a
// column reference of the query around it) is the number of a header or of
// lines. For a condition over another table's record of its voucher.
std::string stored_voucher_condition(std::string_view number_expression);

// --- Rows that record the voucher holding them ---------------------------
//
// A table whose rows a summary voucher sums keeps on each row `pzh`, the
// number of the voucher that holds it, and `pzjz`, set once that voucher,
// closed, was replaced (the row is sealed; see
// ledger/voucher_makers/summary_replace_rows.h).

// Whether the table keeps those two columns.
bool records_holding_voucher(const db::TableDef& table);

// Whether a row of such a table, not sealed, records `number`: the voucher
// of the number holds register rows, and a run of its kind replaces it
// under that number alone. Reads the definition of every table of the set
// (kept by the connection), one query per such table.
bool voucher_held_by_rows(db::Connection& connection, std::string_view number);

// How the store refuses a new number for a voucher that rows hold.
std::string held_voucher_number_message(std::string_view number);

// --- Amounts its rows no longer hold -------------------------------------
//
// A row a summary voucher holds that is deleted, or changed in what the
// voucher sums, leaves the voucher carrying an amount the rows no longer
// hold. The write of the row marks the voucher's header out of date
// (`djbd`), in its own transaction under the voucher lock
// (summary_replace_rows.h, take_summed_row_write). A voucher out of date is
// neither approved (voucher_review.h) nor posted (voucher_posting.h), nor is
// the ledger closed (ledger/close) or a business close run that would take
// its rows away, until a run makes it again: the run writes a new header,
// without the mark. The mark goes with the header (a state move, a save in
// the entry window) and only with it. A header of a set made before the
// column reads as in date.

class VoucherOutOfDate : public VoucherError {
public:
    using VoucherError::VoucherError;
};

// "记帐凭证" + the numbers (joined by "、") + "中的单据已删除或修改,请重新
// 产生凭证后再" + `then` + "！": what refuses to go on with such vouchers.
std::string out_of_date_refusal(const std::vector<std::string>& numbers, std::string_view then);

// Whether the header of the number is marked out of date.
bool voucher_out_of_date(db::Connection& connection, std::string_view number);

// The numbers of the vouchers out of date whose header is in one of
// `states`, in order, each once.
std::vector<std::string> out_of_date_vouchers(db::Connection& connection, const std::vector<std::string_view>& states);

// Marks the header of the number out of date, in a transaction joining the
// caller's, under the voucher lock. Throws db::DbError.
void mark_voucher_out_of_date(db::Connection& connection, std::string_view number);

// Under the voucher lock, in the transaction of a move of every voucher in
// one of `states`: throws VoucherOutOfDate (out_of_date_refusal with
// `then`) when one of them is out of date.
void refuse_out_of_date_vouchers(db::Connection& connection, const std::vector<std::string_view>& states,
                                 std::string_view then);

// --- Moving states -------------------------------------------------------

// Who a move records: the poster (j4) or the reviewer (j5). An empty name
// empties the column, as unposting and the step back to review do.
struct StateStamp {
    enum class Role { Poster, Reviewer };
    Role role;
    std::string name;
};

// Moves one voucher, header and lines, from `expected` to `state`. Throws
// VoucherError, moving nothing, when the voucher does not exist, when a row
// of it is closed (closing is final), when its header or a line of it is in
// another state than `expected` (someone moved it meanwhile), and for a word
// that is not a state.
void set_voucher_state(db::Connection& connection, std::string_view number, std::string_view expected,
                       std::string_view state, const std::optional<StateStamp>& stamp = std::nullopt);

// Moves every voucher in one of `from` to `to`, headers and lines, as
// approve all, posting and the closes do. Returns the number of headers
// moved. Throws VoucherError when `from` names the closed state or a word
// that is not a state, or `to` is not a state.
std::int64_t move_voucher_states(db::Connection& connection, const std::vector<std::string_view>& from,
                                 std::string_view to, const std::optional<StateStamp>& stamp = std::nullopt);

// Inside a transaction: keeps other clients' voucher writes waiting until
// the transaction ends. The store's writes take it themselves; a writer
// that tests and then writes through several calls takes it first. On a
// database kept read-only it refuses at once (db::require_writable), before
// the writer's guards (a voucher booked, closed) read anything.
void lock_voucher_tables(db::Connection& connection);

}  // namespace morvantis::ledger
