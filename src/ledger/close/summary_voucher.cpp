/*
 * Makes the voucher that books one summed amount under a prefix's fixed number, and tracks which
 * register rows it stands for. make_summary_voucher carries all the public makers: it builds the
 * voucher from the templates, asks before replacing a stored one, then under the voucher lock
 * checks that nothing changed, marks the rows, deletes the old voucher and writes the new one.
 * Rows are tied to vouchers by pzh, the number, and pzjz, the seal set when a closed voucher is
 * replaced. A refusal, before or after the question, writes nothing.
 */
#include "ledger/close/summary_voucher.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "common/text.h"
#include "ledger/close/voucher_templates.h"
#include "ledger/vouchers/voucher.h"
#include "ledger/vouchers/voucher_store.h"
#include "platform/db/connection.h"

namespace morvantis::ledger {

namespace summary_voucher_detail {

constexpr const char* kCannotMake = ",不能转入记帐凭证！";
constexpr int kVoucherAmountPlaces = 4;

// A refusal found while the voucher is put together; nothing is written.
struct Refusal {
    std::string message;
};

// Chooses both the order of the two sides and how many template rows are used: the first only, or
// all of them.
enum class LineOrder {
    CreditThenDebitOfFirstRow,  // make_voucher_from_amount
    DebitThenCreditOfEveryRow,  // make_stock_count_voucher
};

std::string kind_and_case(const SummaryVoucherRequest& r) { return trim(r.form_name) + "*" + trim(r.category); }

// A plain account code or name, trimmed; a "#" value names a column of a
// record that these makers do not have.
std::optional<std::string> plain_account(const std::optional<std::string>& value, const SummaryVoucherRequest& r) {
    if (!value) return std::nullopt;
    // The throw leaves build_voucher and is caught in make_summary_voucher before its transaction
    // starts, so the operator gets the message and nothing needs undoing.
    if (indirect_column(value))
        throw Refusal{"凭证模板" + kind_and_case(r) + "的科目" + trim(*value) + "不是科目代码" + kCannotMake};
    return trim(*value);
}

VoucherLine voucher_line(const std::optional<std::string>& code, const std::optional<std::string>& name,
                         const SummaryVoucherRequest& r, const Decimal& debit, const Decimal& credit) {
    VoucherLine line;
    line.account_code = plain_account(code, r);
    line.account_name = plain_account(name, r);
    line.summary = r.summary;
    line.debit = debit;
    line.credit = credit;
    return line;
}

Voucher build_voucher(db::Connection& connection, const SummaryVoucherRequest& r, const std::string& number,
                      LineOrder order) {
    if (!is_valid_date(r.work_date.year, r.work_date.month, r.work_date.day))
        throw Refusal{std::string("工作日期不是有效日期") + kCannotMake};
    auto rows = read_voucher_templates(connection, r.form_name, r.category);
    if (rows.empty()) throw Refusal{"没有" + kind_and_case(r) + "的凭证模板" + kCannotMake};
    Voucher voucher;
    auto& h = voucher.header;
    h.number = number;
    h.date = format_date(r.work_date);
    h.attachments = 1;
    h.maker = r.maker;
    h.state = std::string(kUnreviewed);
    // Rounding comes before the adding, so the header equals the sum of its lines. An amount of
    // 10.12344 over three template rows gives lines of 10.1234 and a total of 30.3702, where
    // rounding the sum would give 30.3703.
    const Decimal amount = r.amount.rounded(kVoucherAmountPlaces);
    const Decimal zero = Decimal().rounded(kVoucherAmountPlaces);
    Decimal total = zero;
    if (order == LineOrder::CreditThenDebitOfFirstRow) rows.resize(1);
    for (auto& row : rows) {
        // With several template rows the header ends up with the type of the last one.
        h.type = row.voucher_type;
        VoucherLine debit = voucher_line(row.debit_code, row.debit_name, r, amount, zero);
        VoucherLine credit = voucher_line(row.credit_code, row.credit_name, r, zero, amount);
        if (order == LineOrder::CreditThenDebitOfFirstRow) {
            voucher.lines.push_back(std::move(credit));
            voucher.lines.push_back(std::move(debit));
        } else {
            voucher.lines.push_back(std::move(debit));
            voucher.lines.push_back(std::move(credit));
        }
        total += amount;
    }
    h.debit_total = total;
    h.credit_total = total;
    return voucher;
}

// What is stored under the number, as far as the replace rule looks at it.
struct StoredVoucher {
    bool exists = false;
    std::optional<std::string> state;   // the header's (or first line's) state
    std::optional<std::string> booked;  // posted or closed, by any of its rows

    // Either source is enough: a booked line counts even when the header's state says otherwise.
    // make_summary_voucher tests posted() first, so a voucher that shows both states is refused.
    bool posted() const { return booked == kPosted || state == kPosted; }
    bool closed() const { return booked == kClosed || state == kClosed; }
    // Presence and both states are compared, nothing else; this is the test that notices a change
    // while the question was open.
    bool operator==(const StoredVoucher&) const = default;
};

StoredVoucher stored_voucher(db::Connection& connection, const std::string& number) {
    StoredVoucher stored;
    stored.exists = voucher_exists(connection, number);
    if (stored.exists) {
        stored.state = voucher_state(connection, number);
        stored.booked = voucher_booked_state(connection, number);
    }
    return stored;
}

// A row of the summed table as the cover rule reads it.
struct CoveredRow {
    std::int64_t id = 0;
    Decimal amount;
    bool posted = false;
    bool sealed = false;  // its voucher was closed and replaced
    std::string voucher;  // `pzh`, trimmed; "" when none
};

std::vector<CoveredRow> covered_rows(db::Connection& connection, const SummedRows& rows) {
    std::vector<CoveredRow> result;
    const bool stateless = rows.state_column.empty();
    // A table without a state column selects pzh in its place, which keeps pzh at r[3] and pzjz at
    // r[4] for either kind; the filler in r[2] is not looked at.
    const std::string sql = "select ID, " + rows.amount_column + ", " + (stateless ? "pzh" : rows.state_column) +
                            ", pzh, pzjz from " + rows.table + rows.condition + " order by ID";
    for (const db::Row& r : connection.query(sql, rows.condition_params).rows)
        result.push_back({r[0].integer().value_or(0), r[1].decimal_or_zero(), stateless || rows.is_posted(r[2].text()),
                          r[4].integer().value_or(0) != 0, trim(r[3].text())});
    return result;
}

// Covered by a closed voucher: its amount is in the balances.
bool closed_in_ledger(const CoveredRow& row, const std::string& number, bool stored_closed) {
    // Naming the number covers a row only while the stored voucher is closed; a seal covers it
    // whatever number it names, because its closed voucher has already been replaced.
    return row.sealed || (stored_closed && row.voucher == number);
}

// The posted rows a run over a stored voucher (closed or not) would sum.
std::vector<CoveredRow> uncovered_rows(db::Connection& connection, const SummedRows& rows, const std::string& number,
                                       bool stored_closed) {
    // With posted rows of 200, 80 and 20, where 80 names the number and 20 is sealed, a closed
    // voucher leaves 200 to sum and an unposted one 280.
    std::vector<CoveredRow> result;
    for (CoveredRow& row : covered_rows(connection, rows))
        if (row.posted && !closed_in_ledger(row, number, stored_closed)) result.push_back(std::move(row));
    return result;
}

Decimal total_of(const std::vector<CoveredRow>& rows) {
    Decimal total;
    for (const CoveredRow& row : rows) total += row.amount;
    return total;
}

bool stored_voucher_closed(db::Connection& connection, const std::string& number) {
    return voucher_booked_state(connection, number) == kClosed;
}

// In the run's transaction, with the old voucher about to go: the rows of a
// closed one keep its amounts for good; the rows summed now name the new one.
void cover_rows(db::Connection& connection, const SummedRows& rows, const std::string& number, bool replacing_closed,
                const std::vector<CoveredRow>& summed) {
    // A run over some rows only leaves the others uncovered: an unposted
    // voucher it replaces no longer holds their amounts.
    connection.execute("update " + rows.table + (replacing_closed ? " set pzjz = 1" : " set pzh = null") +
                           " where pzh = ? and pzjz is null",
                       {number});
    std::vector<db::Connection::BatchStatement> statements;
    for (const CoveredRow& row : summed)
        statements.push_back({"update " + rows.table + " set pzh = ? where ID = ?", {number, row.id}});
    if (!statements.empty()) connection.execute_batch(statements);
}

MakeResult refused(std::string number, std::string message) {
    return {MakeResult::Outcome::Refused, std::move(number), std::move(message)};
}

MakeResult make_summary_voucher(db::Connection& connection, const SummaryVoucherRequest& request,
                                const ReplaceQuestion& ask, LineOrder order, const SummedRows* summed) {
    const std::string number = summary_voucher_number(request.number_prefix);
    if (auto problem = voucher_number_problem(number)) return refused(number, *problem);
    Voucher voucher;
    // Built ahead of the question, so a missing template or a bad date is reported without first
    // asking to replace anything.
    try {
        voucher = build_voucher(connection, request, number, order);
    } catch (const Refusal& refusal) {
        return refused(number, refusal.message);
    }

    // The question comes before the transaction, so no lock is held while
    // the operator answers.
    const StoredVoucher before = stored_voucher(connection, number);
    // A posted voucher is refused without asking; a closed one goes on and may be replaced.
    if (before.posted())
        return refused(number, "记帐凭证" + number + std::string(kPosted) + ",请先反登帐后再重新转入！");
    if (before.exists && !ask()) return {MakeResult::Outcome::Kept, number, {}};

    db::Transaction transaction(connection);
    lock_voucher_tables(connection);
    if (stored_voucher(connection, number) != before) {
        // Another client wrote, posted or deleted the number meanwhile: what
        // the operator agreed to replace is no longer what is stored.
        transaction.commit();
        return refused(number, "记帐凭证" + number + "在确认期间已被改动,请重新转入！");
    }
    if (summed) {
        // The closed flag comes from the state read before the question, which the check above has
        // just confirmed. The rows are not part of that check, so their total is compared with the
        // one the caller passed; uncovered_rows_total sums through the same uncovered_rows.
        std::vector<CoveredRow> rows = uncovered_rows(connection, *summed, number, before.closed());
        if (total_of(rows) != summed->total) {
            transaction.commit();
            return refused(number, "转入的数据在确认期间已被改动,请重新转入！");
        }
        cover_rows(connection, *summed, number, before.closed(), rows);
    }
    // The number is reused, so the old voucher has to go first; sharing one transaction means a
    // failed write also brings the old one back.
    if (before.exists) delete_voucher(connection, number);
    write_voucher(connection, voucher);
    transaction.commit();
    return {MakeResult::Outcome::Made, number, voucher_made_message(request.form_name, request.category)};
}

}  // namespace summary_voucher_detail

// The number is fixed per prefix, so a later run finds the voucher of an earlier one, if still
// stored, and goes through the replace rule.
std::string summary_voucher_number(const std::string& number_prefix) { return trim(number_prefix) + "001"; }

Decimal uncovered_rows_total(db::Connection& connection, const SummedRows& rows, const std::string& number_prefix) {
    namespace svd = summary_voucher_detail;
    const std::string number = summary_voucher_number(number_prefix);
    return svd::total_of(svd::uncovered_rows(connection, rows, number, svd::stored_voucher_closed(connection, number)));
}

bool rows_closed_in_ledger(db::Connection& connection, const SummedRows& rows, const std::string& number_prefix) {
    namespace svd = summary_voucher_detail;
    const std::string number = summary_voucher_number(number_prefix);
    const bool stored_closed = svd::stored_voucher_closed(connection, number);
    for (const svd::CoveredRow& row : svd::covered_rows(connection, rows))
        if (row.posted && svd::closed_in_ledger(row, number, stored_closed)) return true;
    return false;
}

void release_covered_rows(db::Connection& connection, const SummedRows& rows, const std::string& number_prefix) {
    // Sealed rows keep the number, since their amounts stay with the closed voucher that was
    // replaced.
    connection.execute("update " + rows.table + " set pzh = null where pzh = ? and pzjz is null",
                       {summary_voucher_number(number_prefix)});
}

MakeResult make_voucher_from_amount(db::Connection& connection, const SummaryVoucherRequest& request,
                                    const ReplaceQuestion& ask) {
    namespace svd = summary_voucher_detail;
    // Without a row set the amount is booked as given: no total is checked and no row is marked.
    return svd::make_summary_voucher(connection, request, ask, svd::LineOrder::CreditThenDebitOfFirstRow, nullptr);
}

MakeResult make_voucher_from_amount(db::Connection& connection, const SummaryVoucherRequest& request,
                                    const ReplaceQuestion& ask, const SummedRows& summed) {
    namespace svd = summary_voucher_detail;
    return svd::make_summary_voucher(connection, request, ask, svd::LineOrder::CreditThenDebitOfFirstRow, &summed);
}

MakeResult make_stock_count_voucher(db::Connection& connection, const SummaryVoucherRequest& request,
                                    const ReplaceQuestion& ask) {
    namespace svd = summary_voucher_detail;
    // Every template row books the full amount: 100 over two rows gives four lines and header
    // totals of 200.
    return svd::make_summary_voucher(connection, request, ask, svd::LineOrder::DebitThenCreditOfEveryRow, nullptr);
}

MakeResult make_stock_count_voucher(db::Connection& connection, const SummaryVoucherRequest& request,
                                    const ReplaceQuestion& ask, const SummedRows& summed) {
    namespace svd = summary_voucher_detail;
    return svd::make_summary_voucher(connection, request, ask, svd::LineOrder::DebitThenCreditOfEveryRow, &summed);
}

}  // namespace morvantis::ledger
