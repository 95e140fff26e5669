/*
 * Keeps vouchers in two tables, headers in jzpz1 and lines in jzpz2, joined by the voucher number
 * (j1 on the header, j0 on the line). Writers open a transaction and take the header lock before
 * they read the state they depend on, then change both tables where state, number or lines are
 * concerned. A refusal found under the lock commits the empty transaction before it throws, so
 * that an outer transaction can go on. Two further header columns, djbd and ywjz, are optional
 * marks that readers look for before they name them in a query.
 */
#include "ledger/vouchers/voucher_store.h"

#include <algorithm>
#include <utility>

#include "common/date_text.h"
#include "common/text.h"
#include "platform/db/bind_marks.h"
#include "platform/db/connection.h"

namespace morvantis::ledger {

namespace voucher_store_detail {

using ColumnValues = std::vector<std::pair<std::string, db::Value>>;

// The trimmed number, or VoucherError when it breaks the number rules.
std::string checked_number(std::string_view number) {
    if (auto problem = voucher_number_problem(number)) throw VoucherError(*problem);
    return trim(number);
}

constexpr int kStoredAmountPlaces = 4;

// A missing amount counts as zero, and the rest is compared as it is stored: 1.23456 becomes
// 1.2346.
Decimal stored_amount(const std::optional<Decimal>& amount) {
    return amount.value_or(Decimal()).rounded(kStoredAmountPlaces);
}

void check_amounts(const Voucher& voucher) {
    if (auto problem = voucher_amounts_problem(voucher)) throw VoucherError(*problem);
}

void check_state_word(std::string_view state) {
    if (!is_voucher_state(state)) throw VoucherError("凭证状态\"" + std::string(state) + "\"无效!");
}

// The date as "YYYY-MM-DD", also when it came as "YYYY-M-D".
std::optional<std::string> checked_date(const std::optional<std::string>& date) {
    if (!date) return std::nullopt;
    auto parsed = parse_date(trim(*date));
    if (!parsed) throw VoucherError("凭证日期\"" + *date + "\"无效!");
    return format_date(*parsed);
}

// A field of one row of a result, found without regard to letter case.
class RowFields {
public:
    // Keeps references to the result and the row, so it must not outlive either of them.
    RowFields(const db::ResultSet& result, const db::Row& row) : result_(result), row_(row) {}
    const db::Value& operator[](std::string_view column) const {
        // Returned by reference for a column that the result does not have, so it has to outlive
        // the call. A table without that column thus reads as if the field were null.
        static const db::Value null;
        int index = result_.column_index(column);
        return index < 0 ? null : row_[static_cast<std::size_t>(index)];
    }
    std::optional<std::string> text(std::string_view column) const {
        auto& value = (*this)[column];
        if (value.is_null()) return std::nullopt;
        return value.text();
    }
    std::optional<Decimal> number(std::string_view column) const { return (*this)[column].decimal(); }

private:
    const db::ResultSet& result_;
    const db::Row& row_;
};

// An absent value leaves its column out of the insert altogether, unlike or_null, which fills a
// place in a fixed list of columns.
void put(ColumnValues& values, const char* column, const std::optional<std::string>& text) {
    if (text) values.emplace_back(column, *text);
}
void put(ColumnValues& values, const char* column, const std::optional<Decimal>& number) {
    if (number) values.emplace_back(column, *number);
}

// Used where values are matched to columns or marks by position: an absent value must still take
// its place, or those after it would shift.
db::Value or_null(const std::optional<std::string>& text) { return text ? db::Value(*text) : db::Value(); }
db::Value or_null(const std::optional<Decimal>& number) { return number ? db::Value(*number) : db::Value(); }
db::Value or_null(const std::optional<std::int64_t>& number) { return number ? db::Value(*number) : db::Value(); }

// Maps the header's columns to fields. The same names mean other things on a line: j2 is the date
// here and the summary there, j3 the attachment count here and the account name there.
VoucherHeader header_from(const db::ResultSet& result, const db::Row& row) {
    RowFields f(result, row);
    VoucherHeader h;
    h.id = f["ID"].integer().value_or(0);
    h.number = f["j1"].text();
    h.date = f.text("j2");
    h.type = f.text("LB");
    h.attachments = f["j3"].integer();
    h.poster = f.text("j4");
    h.reviewer = f.text("j5");
    h.maker = f.text("j6");
    h.debit_total = f.number("J7");
    h.credit_total = f.number("J8");
    h.state = f["flag"].text();
    return h;
}

// Maps a line's columns to fields. Here j4 and j5 are the currency and the rate, while on the
// header they are the poster and the reviewer, so the two mappings cannot be shared.
VoucherLine line_from(const db::ResultSet& result, const db::Row& row) {
    RowFields f(result, row);
    VoucherLine l;
    l.id = f["ID"].integer().value_or(0);
    l.account_code = f.text("km_code");
    l.account_name = f.text("j3");
    l.summary = f.text("j2");
    l.debit = f.number("j28");
    l.credit = f.number("j29");
    l.quantity = f.number("sl");
    l.price = f.number("dj");
    l.currency = f.text("j4");
    l.rate = f.number("j5");
    l.currency_amount = f.number("ysje");
    return l;
}

// The lines under `number`, carrying the header's state and date.
void insert_lines(db::Connection& connection, const std::string& number, const VoucherHeader& header,
                  const std::optional<std::string>& date, const std::vector<VoucherLine>& lines) {
    // One multi-row insert for the voucher's lines: a posting makes its
    // vouchers inside its own transaction, and on the server every statement
    // is a round trip. The columns have no defaults, so null stands for an
    // absent value as an omitted column would.
    static const std::vector<std::string> columns{"j0", "flag", "rq", "km_code", "j3", "j2",  "j28",
                                                  "j29", "sl",  "dj", "j4",      "j5", "ysje"};
    // The values of a row must stand in the order of the column list above, which names the
    // account name (j3) before the summary (j2).
    std::vector<db::Row> rows;
    rows.reserve(lines.size());
    for (auto& line : lines)
        rows.push_back({db::Value(number), db::Value(header.state), or_null(date), or_null(line.account_code),
                        or_null(line.account_name), or_null(line.summary), or_null(line.debit), or_null(line.credit),
                        or_null(line.quantity), or_null(line.price), or_null(line.currency), or_null(line.rate),
                        or_null(line.currency_amount)});
    if (rows.empty()) return;
    // Held for the header's write, to go with it (or with the commit).
    std::vector<db::Connection::BatchStatement> inserts;
    connection.append_inserts("jzpz2", columns, std::move(rows), inserts);
    connection.defer_batch(std::move(inserts));
}

bool has_row(db::Connection& connection, std::string_view sql, const db::Params& params) {
    return !connection.query(sql, params).rows.empty();
}

// The states that the header and the lines of the number carry, the
// header's first, each once; empty when neither table holds the number.
std::vector<std::string> stored_states(db::Connection& connection, const std::string& number) {
    // The literals 1 and 2 sort the header's state before those of the lines. The union drops
    // repeats within one table; a word that both tables carry still comes twice and is dropped in
    // the loop.
    auto found = connection.query("select 1, flag from jzpz1 where j1 = ? union "
                                  "select 2, flag from jzpz2 where j0 = ? order by 1",
                                  {number, number});
    std::vector<std::string> states;
    for (const db::Row& row : found.rows) {
        // A null flag becomes an empty word. That is neither an editable state nor a valid
        // expected one, so rewriting, deleting through the editable path and a single state change
        // refuse such a voucher.
        std::string state = row[1].is_null() ? std::string() : trim_right(row[1].text());
        if (std::find(states.begin(), states.end(), state) == states.end()) states.push_back(std::move(state));
    }
    return states;
}

// The first stored state of the number that is not one the entry window
// edits; nullopt when every row is unreviewed or rejected, or none exists.
std::optional<std::string> state_not_editable(db::Connection& connection, const std::string& number) {
    for (auto& state : stored_states(connection, number))
        if (!is_editable_state(state)) return state;
    return std::nullopt;
}

std::string not_editable_message(const std::string& number, const std::string& state, const char* action) {
    return "记帐凭证" + number + "的状态为" + state + ",不能" + action + "!";
}

// The header's mark of amounts a business close took away.
constexpr const char* kClearedRowsColumn = "ywjz";
// The header's mark of a voucher whose rows were deleted or changed since
// it was made.
constexpr const char* kOutOfDateColumn = "djbd";

// The columns by which a row records the voucher that holds it.
constexpr const char* kHoldingVoucherColumn = "pzh";
// A register row holds its voucher while this is 0 or null; voucher_held_by_rows passes over rows
// with another value.
constexpr const char* kSealedColumn = "pzjz";

// Tells whether the header table has an optional mark column. Queries that name the column must be
// guarded by it, since SQL fails on an unknown column.
bool headers_keep(db::Connection& connection, const char* column) {
    auto headers = connection.shared_table_def("jzpz1");
    return headers && headers->column(column);
}

// The role alone picks the column, and the name is stamp_column's to place on the header: poster
// in j4, otherwise reviewer in j5.
const char* stamp_column(const StateStamp& stamp) {
    return stamp.role == StateStamp::Role::Poster ? "j4" : "j5";
}

}  // namespace voucher_store_detail

namespace vsd = voucher_store_detail;

// Length is counted in characters after trimming, not in bytes: three Chinese characters count as
// 3 although they take 9 bytes in UTF-8.
std::optional<std::string> voucher_number_problem(std::string_view number) {
    auto trimmed = trim(number);
    if (trimmed.empty()) return std::string(kEmptyVoucherNumberMessage);
    if (utf8_length(trimmed) > kMaxVoucherNumberLength) return std::string(kVoucherNumberTooLongMessage);
    return std::nullopt;
}

bool is_close_voucher_number(std::string_view number) {
    for (const char* close : kCloseVoucherNumbers)
        if (database_text_equal(trim(number), close)) return true;
    return false;
}

// Tests balance first, then that something was booked. Lines of 5 and -5 on the debit side sum to
// zero but pass, because the zero test looks at single amounts; a voucher without lines counts as
// all zero and passes under a close number alone. The header totals are compared with each other,
// not with the lines, and only when both are present.
std::optional<std::string> voucher_amounts_problem(const Voucher& voucher) {
    Decimal debit, credit;
    bool all_zero = true;
    for (const VoucherLine& line : voucher.lines) {
        const Decimal d = vsd::stored_amount(line.debit), c = vsd::stored_amount(line.credit);
        debit += d;
        credit += c;
        all_zero = all_zero && d.is_zero() && c.is_zero();
    }
    const VoucherHeader& h = voucher.header;
    const bool totals_differ =
        h.debit_total && h.credit_total && vsd::stored_amount(h.debit_total) != vsd::stored_amount(h.credit_total);
    if (debit != credit || totals_differ) return std::string(kUnbalancedMessage);
    if (all_zero && !is_close_voucher_number(h.number)) return std::string(kZeroVoucherMessage);
    return std::nullopt;
}

// Gives nullopt when there is no header, even if lines exist under the number. Should several
// headers share the number, the one with the lowest ID is read.
std::optional<Voucher> read_voucher(db::Connection& connection, std::string_view number) {
    auto n = trim(number);
    auto headers = connection.query("select * from jzpz1 where j1 = ? order by ID limit 1", {n});
    if (headers.rows.empty()) return std::nullopt;
    Voucher voucher;
    voucher.header = vsd::header_from(headers, headers.rows.front());
    voucher.lines = read_voucher_lines(connection, n);
    return voucher;
}

// Ordering by ID gives the lines in the same sequence on every read; an unknown number gives an
// empty list.
std::vector<VoucherLine> read_voucher_lines(db::Connection& connection, std::string_view number) {
    std::vector<VoucherLine> out;
    auto lines = connection.query("select * from jzpz2 where j0 = ? order by ID", {trim(number)});
    for (auto& row : lines.rows) out.push_back(vsd::line_from(lines, row));
    return out;
}

// Both tables in one statement: on the server each statement is a round trip.
db::Connection::BatchStatement voucher_exists_read(std::string_view number) {
    auto n = trim(number);
    return {"select 1 from jzpz1 where j1 = ? union all select 1 from jzpz2 where j0 = ? limit 1", {n, n}};
}

// Lines without a header also make a number taken. Otherwise a new voucher written under it would
// take those lines for its own.
bool voucher_exists(db::Connection& connection, std::string_view number) {
    auto read = voucher_exists_read(number);
    return vsd::has_row(connection, read.sql, read.params);
}

// The header's word decides, and the lines are asked only when there is no header. The word comes
// back as stored, without the trimming that stored_states does.
std::optional<std::string> voucher_state(db::Connection& connection, std::string_view number) {
    auto n = trim(number);
    auto header = connection.query("select flag from jzpz1 where j1 = ? order by ID limit 1", {n});
    if (!header.rows.empty()) return header.rows.front()[0].text();
    auto line = connection.query("select flag from jzpz2 where j0 = ? order by ID limit 1", {n});
    if (!line.rows.empty()) return line.rows.front()[0].text();
    return std::nullopt;
}

// The booked states found in header and lines, in one statement; closed
// outranks posted.
db::Connection::BatchStatement voucher_booked_read(std::string_view number) {
    // The six parameters follow the marks from left to right: number and two states for the
    // headers, then the same for the lines.
    auto n = trim(number);
    const std::string closed(kClosed), posted(kPosted);
    return {"select flag from jzpz1 where j1 = ? and flag in (?, ?) union "
            "select flag from jzpz2 where j0 = ? and flag in (?, ?)",
            {n, closed, posted, n, closed, posted}};
}

// Joins voucher_booked_read and booked_state_in, which must stay in step: the second takes the
// flag from the first column of the rows that the first selects.
std::optional<std::string> voucher_booked_state(db::Connection& connection, std::string_view number) {
    auto read = voucher_booked_read(number);
    return booked_state_in(connection.query(read.sql, read.params));
}

std::optional<std::string> booked_state_in(const db::ResultSet& found) {
    const std::string closed(kClosed), posted(kPosted);
    bool is_posted = false;
    // A closed row ends the search, while a posted one is merely remembered, because a closed one
    // may still follow it. The result is the constant word, not the stored text.
    for (const db::Row& row : found.rows) {
        const std::string flag = row[0].text();
        if (database_text_equal(flag, closed)) return closed;
        is_posted = is_posted || database_text_equal(flag, posted);
    }
    if (is_posted) return posted;
    return std::nullopt;
}

namespace voucher_store_detail {

// write_voucher and add_voucher: the voucher checked, the number tested free
// under the voucher lock, the lines held to go with the header; the
// header's values. Nothing is written on a refusal.
ColumnValues begin_voucher_write(db::Connection& connection, db::Transaction& transaction, const Voucher& voucher) {
    // The checks that need no database come before the lock, so faulty input fails without holding
    // up other writers. They throw without a commit, since they leave the transaction to the
    // caller.
    auto number = checked_number(voucher.header.number);
    check_state_word(voucher.header.state);
    auto date = checked_date(voucher.header.date);
    check_amounts(voucher);

    lock_voucher_tables(connection);
    if (voucher_exists(connection, number)) {
        // Nothing written: commit, so that a caller's transaction is not
        // spoilt by a refusal.
        transaction.commit();
        throw VoucherError(kVoucherNumberTakenMessage);
    }
    auto& h = voucher.header;
    // The lines are queued under the trimmed number and the normalised date, the same two values
    // that go into the header, so that both tables agree. The caller still has to write the header
    // from the returned values and commit.
    insert_lines(connection, number, h, date, voucher.lines);
    ColumnValues values{{"j1", number}};
    vsd::put(values, "j2", date);
    vsd::put(values, "LB", h.type);
    if (h.attachments) values.emplace_back("j3", *h.attachments);
    vsd::put(values, "j4", h.poster);
    vsd::put(values, "j5", h.reviewer);
    vsd::put(values, "j6", h.maker);
    vsd::put(values, "J7", h.debit_total);
    vsd::put(values, "J8", h.credit_total);
    values.emplace_back("flag", h.state);
    return values;
}

}  // namespace voucher_store_detail

// Inserts the header at once because the caller needs its new ID; add_voucher is the form that
// gives up the ID and queues the header as well.
std::int64_t write_voucher(db::Connection& connection, const Voucher& voucher) {
    db::Transaction transaction(connection);
    auto values = vsd::begin_voucher_write(connection, transaction, voucher);
    auto id = connection.insert_row("jzpz1", values);
    transaction.commit();
    return id;
}

// Queues the header behind the lines instead of running it alone, so no ID is known and none is
// returned. The queued statements go out with the commit at the latest.
void add_voucher(db::Connection& connection, const Voucher& voucher) {
    db::Transaction transaction(connection);
    auto values = vsd::begin_voucher_write(connection, transaction, voucher);
    std::vector<std::string> columns;
    db::Row row;
    // Column names and values are taken in the same pass, which keeps them matched by position.
    // The values are moved out, so the list must not be read afterwards.
    for (auto& [column, value] : values) {
        columns.push_back(column);
        row.push_back(std::move(value));
    }
    std::vector<db::Connection::BatchStatement> insert;
    connection.append_inserts("jzpz1", columns, {std::move(row)}, insert);
    connection.defer_batch(std::move(insert));
    transaction.commit();
}

// Replaces the content of a stored voucher and keeps its header row and ID. Input is checked
// before the transaction; existence, state, holding rows and the new number are tested under the
// lock, and the first write comes after the last of these tests.
std::int64_t rewrite_voucher(db::Connection& connection, std::string_view stored_number, const Voucher& voucher) {
    auto stored = trim(stored_number);
    auto number = vsd::checked_number(voucher.header.number);
    vsd::check_state_word(voucher.header.state);
    auto date = vsd::checked_date(voucher.header.date);
    vsd::check_amounts(voucher);

    db::Transaction transaction(connection);
    lock_voucher_tables(connection);
    auto found = connection.query("select ID from jzpz1 where j1 = ? order by ID limit 1", {stored});
    if (found.rows.empty()) {
        transaction.commit();
        throw VoucherError(missing_voucher_text(stored));
    }
    // Looks at the lines as well as the header, so one line in another state is enough to refuse
    // the change.
    if (auto state = vsd::state_not_editable(connection, stored)) {
        transaction.commit();
        throw VoucherError(vsd::not_editable_message(stored, *state, "修改"));
    }
    auto id = found.rows.front()[0].integer().value_or(0);
    // Register rows record their voucher by its number. Renumbering it would leave them pointing
    // at a number that no longer exists, so a change of number is refused while such rows hold it.
    if (!database_text_equal(number, stored) && voucher_held_by_rows(connection, stored)) {
        transaction.commit();
        throw VoucherError(held_voucher_number_message(stored));
    }
    // Another header with the new number is told apart by its ID. Lines are tested only when the
    // number changes: going from 12 to 15, lines under 15 belong to something else, but when 12
    // stays 12 they are the voucher's own.
    bool held = vsd::has_row(connection, "select 1 from jzpz1 where j1 = ? and ID <> ? limit 1", {number, id}) ||
                (!database_text_equal(number, stored) &&
                 vsd::has_row(connection, "select 1 from jzpz2 where j0 = ? limit 1", {number}));
    if (held) {
        transaction.commit();
        throw VoucherError(kVoucherNumberHeldMessage);
    }
    auto& h = voucher.header;
    // Selects by ID, since the number itself may be changing. Absent fields are written as null,
    // so a value stored earlier does not survive the rewrite.
    connection.execute("update jzpz1 set j1 = ?, j2 = ?, LB = ?, j3 = ?, j4 = ?, j5 = ?, j6 = ?, J7 = ?, J8 = ?, "
                       "flag = ? where ID = ?",
                       {number, vsd::or_null(date), vsd::or_null(h.type), vsd::or_null(h.attachments), vsd::or_null(h.poster),
                        vsd::or_null(h.reviewer), vsd::or_null(h.maker), vsd::or_null(h.debit_total), vsd::or_null(h.credit_total),
                        h.state, id});
    // Must come before the new lines are queued: with an unchanged number, a delete after the
    // insert would take the new lines too. It uses the old number, under which the existing lines
    // are still stored.
    connection.execute("delete from jzpz2 where j0 = ?", {stored});
    vsd::insert_lines(connection, number, h, date, voucher.lines);
    transaction.commit();
    return id;
}

// Deletes without looking at the state, so callers that must respect it test first, within an
// outer transaction. Lines left without a header are removed as well and count as a deletion.
bool delete_voucher(db::Connection& connection, std::string_view number) {
    auto n = trim(number);
    db::Transaction transaction(connection);
    lock_voucher_tables(connection);
    auto headers = connection.execute("delete from jzpz1 where j1 = ?", {n});
    auto lines = connection.execute("delete from jzpz2 where j0 = ?", {n});
    transaction.commit();
    return headers + lines > 0;
}

// Returns the booked state that prevented the deletion. nullopt means that nothing prevented it,
// also when no voucher had the number.
std::optional<std::string> delete_unbooked_voucher(db::Connection& connection, std::string_view number) {
    db::Transaction transaction(connection);
    lock_voucher_tables(connection);
    auto booked = voucher_booked_state(connection, number);
    // delete_voucher opens its own transaction inside this one; the outer one holds the lock from
    // the state test to the delete.
    if (!booked) delete_voucher(connection, number);
    transaction.commit();
    return booked;
}

// A number that is not stored passes both tests and gives false instead of an error.
bool delete_editable_voucher(db::Connection& connection, std::string_view number) {
    auto n = trim(number);
    db::Transaction transaction(connection);
    lock_voucher_tables(connection);
    if (auto state = vsd::state_not_editable(connection, n)) {
        transaction.commit();
        throw VoucherError(vsd::not_editable_message(n, *state, "删除"));
    }
    if (voucher_holds_cleared_rows(connection, n)) {
        // The register rows it sums are gone: deleted, their amounts would
        // reach the ledger no more.
        transaction.commit();
        throw VoucherError(cleared_rows_held_text(n) + ",不能删除!");
    }
    bool deleted = delete_voucher(connection, n);
    transaction.commit();
    return deleted;
}

std::string missing_voucher_text(std::string_view number) { return "记帐凭证" + trim(number) + "不存在!"; }

std::string cleared_rows_held_text(std::string_view number) {
    return "记帐凭证" + trim(number) + "中有期末结转时已清除的单据金额";
}

// Without the mark column no voucher can carry the mark, so the answer is no and the query is
// skipped.
bool voucher_holds_cleared_rows(db::Connection& connection, std::string_view number) {
    if (!vsd::headers_keep(connection, vsd::kClearedRowsColumn)) return false;
    return vsd::has_row(connection,
                        std::string("select 1 from jzpz1 where j1 = ? and ") + vsd::kClearedRowsColumn + " = 1 limit 1",
                        {trim(number)});
}

void mark_vouchers_holding_cleared_rows(db::Connection& connection, const std::vector<std::string>& numbers) {
    // An empty list would build "in ()", which is not valid SQL.
    if (numbers.empty()) return;
    db::Params params;
    for (const std::string& number : numbers) params.emplace_back(trim(number));
    db::Transaction transaction(connection);
    lock_voucher_tables(connection);
    // Sets the mark on headers only, with one bind mark for each number. Numbers that are not
    // stored match nothing and raise no error. The header table must have the mark column.
    connection.execute(std::string("update jzpz1 set ") + vsd::kClearedRowsColumn + " = 1 where j1 in (" +
                           db::bind_marks(params.size()) + ")",
                       params);
    transaction.commit();
}

// The text is put into the SQL as it stands, so it must be an expression and not a value. A column
// should be qualified with its table: a bare j1 would mean jzpz1's own j1 inside the first
// subquery and match whenever a header exists.
std::string stored_voucher_condition(std::string_view number_expression) {
    const std::string number(number_expression);
    return "(exists (select 1 from jzpz1 where jzpz1.j1 = " + number +
           ") or exists (select 1 from jzpz2 where jzpz2.j0 = " + number + "))";
}

// Both columns are required, because the query in voucher_held_by_rows names them both.
bool records_holding_voucher(const db::TableDef& table) {
    return table.column(vsd::kHoldingVoucherColumn) && table.column(vsd::kSealedColumn);
}

// Searches the database for tables whose rows can hold a voucher and stops at the first open row
// that names this one. It may run one query for each such table, so rewrite_voucher calls it only
// when the number changes.
bool voucher_held_by_rows(db::Connection& connection, std::string_view number) {
    const std::vector<std::string> tables = connection.tables();
    connection.preload_table_defs(tables);
    for (const std::string& table : tables) {
        auto def = connection.shared_table_def(table);
        if (!def || !records_holding_voucher(*def)) continue;
        // The stored number is trimmed in SQL because the one sought is trimmed too. A null seal
        // counts as 0, so a row that was never sealed still holds its voucher.
        if (vsd::has_row(connection,
                         "select 1 from " + connection.quote_identifier(def->name) + " where trim(" +
                             vsd::kHoldingVoucherColumn + ") = ? and coalesce(" + vsd::kSealedColumn +
                             ", 0) = 0 limit 1",
                         {trim(number)}))
            return true;
    }
    return false;
}

std::string held_voucher_number_message(std::string_view number) {
    return "记帐凭证" + trim(number) + "由单据汇总生成,不能修改凭证编号!";
}

// Numbers are joined by the Chinese list comma, so 12 and 15 read "12、15"; then is the action that
// the user may repeat after making the vouchers again.
std::string out_of_date_refusal(const std::vector<std::string>& numbers, std::string_view then) {
    std::string named;
    for (const std::string& number : numbers) named += (named.empty() ? "" : "、") + trim(number);
    return "记帐凭证" + named + "中的单据已删除或修改,请重新产生凭证后再" + std::string(then) + "！";
}

bool voucher_out_of_date(db::Connection& connection, std::string_view number) {
    if (!vsd::headers_keep(connection, vsd::kOutOfDateColumn)) return false;
    return vsd::has_row(connection,
                        std::string("select 1 from jzpz1 where j1 = ? and ") + vsd::kOutOfDateColumn + " = 1 limit 1",
                        {trim(number)});
}

std::vector<std::string> out_of_date_vouchers(db::Connection& connection,
                                              const std::vector<std::string_view>& states) {
    // No states means no vouchers, and it also avoids an empty "in ()"; headers without the mark
    // column cannot have a voucher out of date.
    if (states.empty() || !vsd::headers_keep(connection, vsd::kOutOfDateColumn)) return {};
    db::Params params;
    for (auto state : states) params.emplace_back(std::string(state));
    auto found = connection.query(std::string("select distinct j1 from jzpz1 where ") + vsd::kOutOfDateColumn +
                                      " = 1 and flag in (" + db::bind_marks(params.size()) + ") order by j1",
                                  params);
    std::vector<std::string> numbers;
    for (const db::Row& row : found.rows) numbers.push_back(trim(row[0].text()));
    return numbers;
}

// Marks the header without changing its state, so the voucher stays where it is in the review
// until an approval meets the mark. A number that is not stored changes nothing.
void mark_voucher_out_of_date(db::Connection& connection, std::string_view number) {
    db::Transaction transaction(connection);
    lock_voucher_tables(connection);
    connection.execute(std::string("update jzpz1 set ") + vsd::kOutOfDateColumn + " = 1 where j1 = ?",
                       {trim(number)});
    transaction.commit();
}

// Takes no lock itself. A caller that goes on to move the vouchers must lock first, as
// approve_all_vouchers does, or a voucher could be marked between this test and the move.
void refuse_out_of_date_vouchers(db::Connection& connection, const std::vector<std::string_view>& states,
                                 std::string_view then) {
    const std::vector<std::string> numbers = out_of_date_vouchers(connection, states);
    if (!numbers.empty()) throw VoucherOutOfDate(out_of_date_refusal(numbers, then));
}

// Moves one voucher, provided its header and lines all carry the expected word; a voucher with
// mixed states is refused. The refusals are tried in order: not stored, closed, changed meanwhile.
// Closed is refused even when it is the expected state.
void set_voucher_state(db::Connection& connection, std::string_view number, std::string_view expected,
                       std::string_view state, const std::optional<StateStamp>& stamp) {
    vsd::check_state_word(expected);
    vsd::check_state_word(state);
    auto n = trim(number);
    db::Transaction transaction(connection);
    lock_voucher_tables(connection);
    auto states = vsd::stored_states(connection, n);
    std::optional<std::string> refusal;
    if (states.empty()) {
        refusal = missing_voucher_text(n);
    } else if (std::find(states.begin(), states.end(), std::string(kClosed)) != states.end()) {
        refusal = "记帐凭证" + n + "已结转,不能改变状态!";
    } else {
        for (auto& stored : states)
            if (stored != expected) {
                refusal = "记帐凭证" + n + "的状态已变为" + stored + ",请重新载入!";
                break;
            }
    }
    // The loop above only notes the refusal, so that one place ends the transaction and throws for
    // all three cases.
    if (refusal) {
        transaction.commit();
        throw VoucherError(*refusal);
    }
    // j4 and j5 are the poster and the reviewer on the header only: on a
    // line they hold the currency and its rate.
    if (stamp)
        connection.execute(std::string("update jzpz1 set flag = ?, ") + vsd::stamp_column(*stamp) + " = ? where j1 = ?",
                           {std::string(state), stamp->name, n});
    else
        connection.execute("update jzpz1 set flag = ? where j1 = ?", {std::string(state), n});
    // The lines get the same word in the same transaction, because later checks read the states of
    // both tables and refuse a voucher where they differ.
    connection.execute("update jzpz2 set flag = ? where j0 = ?", {std::string(state), n});
    transaction.commit();
}

// Moves by state instead of by number. Headers and lines are each selected by their own flag,
// which keeps a voucher together only because both tables carry the same word.
std::int64_t move_voucher_states(db::Connection& connection, const std::vector<std::string_view>& from,
                                 std::string_view to, const std::optional<StateStamp>& stamp) {
    vsd::check_state_word(to);
    for (auto state : from) {
        vsd::check_state_word(state);
        // Refused before anything is locked or written, so a list that contains the closed state
        // moves none of the others either.
        if (state == kClosed) throw VoucherError("已结转的凭证不能改变状态!");
    }
    if (from.empty()) return 0;
    db::Params states;
    for (auto state : from) states.emplace_back(std::string(state));
    const std::string in = "(" + db::bind_marks(states.size()) + ")";

    db::Transaction transaction(connection);
    lock_voucher_tables(connection);
    // Parameters must follow the marks in the SQL: new state, then the stamped name if there is
    // one, then the source states. Three source states with a stamp make five parameters for the
    // headers and four for the lines, which take no stamp.
    db::Params header_params{std::string(to)};
    std::string header_sql = "update jzpz1 set flag = ?";
    if (stamp) {
        header_sql += std::string(", ") + vsd::stamp_column(*stamp) + " = ?";
        header_params.emplace_back(stamp->name);
    }
    header_params.insert(header_params.end(), states.begin(), states.end());
    // Only this count is returned, so the result is in headers and not in lines.
    auto moved = connection.execute(header_sql + " where flag in " + in, header_params);
    db::Params line_params{std::string(to)};
    line_params.insert(line_params.end(), states.begin(), states.end());
    connection.execute("update jzpz2 set flag = ? where flag in " + in, line_params);
    transaction.commit();
    return moved;
}

// Locks the header table alone. This also keeps writers of lines apart, as long as they take this
// lock before they read or write. Nested calls ask for it again within one transaction, as
// delete_editable_voucher and delete_voucher do, so repeating it has to stay possible.
void lock_voucher_tables(db::Connection& connection) {
    db::require_writable(connection);
    connection.lock_table_for_update("jzpz1");
}

std::vector<std::string> voucher_tables() { return {"jzpz1", "jzpz2"}; }

}  // namespace morvantis::ledger
