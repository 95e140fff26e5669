/*
 * Keeps, on each summed row, the record of the summary voucher that took its amount, and uses it
 * to total rows, refuse changes and mark vouchers out of date. uncovered_condition reads the cover
 * columns and counting_where adds the posting state and the list's condition, so the total a run
 * checks and the rows it then covers are chosen by the same text. Changes of single rows pass
 * through take_summed_row_write, which asks booked_cover_refusal before it marks a voucher.
 * Nothing is kept between calls but the database, so the voucher lock and the caller's transaction
 * hold the steps together.
 */
#include "ledger/voucher_makers/summary_replace_rows.h"

#include <algorithm>

#include "common/text.h"
#include "ledger/vouchers/voucher_states.h"
#include "ledger/vouchers/voucher_store.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"

namespace morvantis::ledger {

namespace summary_replace_rows_detail {

// " where ..." keeping the rows `where` keeps that count (posted, or every
// row of a table without a posting state) and that the rows' own condition
// keeps, if any.
UncoveredCondition counting_where(const SummedRows& rows, const std::string& where, const db::Params& params) {
    // The parentheses keep `where` whole when more tests are joined to it. Values follow the order
    // of their placeholders, those of `where`, the state, then the list's, and the updates that
    // add values of their own rely on this.
    UncoveredCondition kept{" where (" + where + ")", params};
    if (!rows.state_column.empty()) {
        kept.sql += " and trim(" + rows.state_column + ") = ?";
        kept.params.push_back(rows.posted_state);
    }
    // Trimming first puts the keyword's five letters at the start, so " where je > ?" becomes "
    // and (je > ?)". The parentheses keep an "or" in the list's condition from letting in rows the
    // earlier tests dropped.
    const std::string listed = trim(rows.condition);
    if (!listed.empty()) {
        // The list's condition is " where ...": its part after the keyword.
        kept.sql += " and (" + trim(listed.substr(5)) + ")";
        kept.params.insert(kept.params.end(), rows.condition_params.begin(), rows.condition_params.end());
    }
    return kept;
}

// The columns whose values a voucher sums of a row: the amount, the posting
// state, the line columns.
std::vector<std::string> summed_columns(const SummedRows& rows) {
    // take_summed_row_write selects these after pzh and pzjz and passes `first` as 2, so the order
    // here fixes where each stored value is found.
    std::vector<std::string> columns{rows.amount_column};
    if (!rows.state_column.empty()) columns.push_back(rows.state_column);
    columns.insert(columns.end(), rows.line_columns.begin(), rows.line_columns.end());
    return columns;
}

// Whether `written` (the write's columns and values) changes a summed
// column of `stored` (the row's summed columns, in summed_columns' order,
// from `first`): an amount as a number, null as 0; a text trimmed, null as
// empty.
bool changes_summed_values(const SummedRows& rows, const std::vector<std::string>& columns, const db::Row& stored,
                           std::size_t first, const std::vector<std::pair<std::string, db::Value>>& written) {
    // A written column that is not a summed one matches nothing and counts as no change, so a
    // remark can be edited without touching the voucher.
    for (const auto& [column, value] : written) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (!iequals(columns[i], column)) continue;
            const db::Value& now = stored[first + i];
            const bool same = iequals(column, rows.amount_column) ? now.decimal_or_zero() == value.decimal_or_zero()
                                                                  : trim(now.text()) == trim(value.text());
            if (!same) return true;
        }
    }
    return false;
}

}  // namespace summary_replace_rows_detail

std::string summary_voucher_number(const std::string& number_prefix) { return trim(number_prefix) + "001"; }

UncoveredCondition uncovered_condition(const std::string& number, bool stored_closed) {
    // While the stored voucher is not closed, rows naming it still count as uncovered, because the
    // run that replaces it must sum them again.
    if (!stored_closed) return {"coalesce(pzjz, 0) = 0", {}};
    // Once it is closed, naming it is enough to be covered, even before pzjz is set. The null test
    // is needed because null <> ? is not true in SQL, and a row not summed yet would drop out.
    return {"coalesce(pzjz, 0) = 0 and (pzh is null or trim(pzh) <> ?)", {number}};
}

std::string unsummed_rows_condition(const std::string& table) {
    const std::string pzh = table + ".pzh";
    return "coalesce(" + table + ".pzjz, 0) = 0 and (coalesce(trim(" + pzh + "), '') = '' or not " +
           stored_voucher_condition(pzh) + ")";
}

std::vector<std::string> unclosed_vouchers_holding_rows(db::Connection& connection, const std::string& table) {
    auto recorded = connection.query("select distinct trim(pzh) from " + table +
                                     " where coalesce(pzjz, 0) = 0 and coalesce(trim(pzh), '') <> ''");
    std::vector<std::string> numbers;
    for (const db::Row& row : recorded.rows) {
        const std::string number = trim(row[0].text());
        const bool listed = std::any_of(numbers.begin(), numbers.end(),
                                        [&](const std::string& n) { return database_text_equal(n, number); });
        // A posted voucher is listed as well as an unposted one; a missing or closed one is passed
        // over.
        if (listed || !voucher_exists(connection, number) || stored_voucher_closed(connection, number)) continue;
        numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

void mark_vouchers_holding_rows_taken_away(db::Connection& connection, const std::string& table) {
    // The numbers come from the rows' own pzh, so once the rows are gone this would find nothing
    // to mark.
    mark_vouchers_holding_cleared_rows(connection, unclosed_vouchers_holding_rows(connection, table));
}

bool keeps_voucher_cover(db::Connection& connection, const std::string& table) {
    auto def = connection.shared_table_def(table);
    return def && records_holding_voucher(*def);
}

bool stored_voucher_closed(db::Connection& connection, const std::string& number) {
    return voucher_booked_state(connection, number) == kClosed;
}

Decimal uncovered_rows_total(db::Connection& connection, const SummedRows& rows, const std::string& number_prefix) {
    const std::string number = summary_voucher_number(number_prefix);
    // The closed state decides what is summed. If CB001 covers rows of 100 and 50 and a row of 30
    // is new, the total is 180 while CB001 is unposted and 30 once it is closed.
    return summed_rows_total(connection, rows, number, stored_voucher_closed(connection, number));
}

Decimal summed_rows_total(db::Connection& connection, const SummedRows& rows, const std::string& number,
                          bool stored_closed) {
    namespace srd = summary_replace_rows_detail;
    const UncoveredCondition uncovered = uncovered_condition(number, stored_closed);
    const UncoveredCondition kept = srd::counting_where(rows, uncovered.sql, uncovered.params);
    return connection.scalar("select sum(" + rows.amount_column + ") from " + rows.table + kept.sql, kept.params)
        .decimal_or_zero();
}

bool rows_closed_in_ledger(db::Connection& connection, const SummedRows& rows, const std::string& number_prefix) {
    namespace srd = summary_replace_rows_detail;
    const std::string number = summary_voucher_number(number_prefix);
    const UncoveredCondition uncovered = uncovered_condition(number, stored_voucher_closed(connection, number));
    // The uncovered test comes out true or false on null columns too, so its negation keeps
    // exactly the remaining rows.
    const UncoveredCondition covered = srd::counting_where(rows, "not (" + uncovered.sql + ")", uncovered.params);
    return !connection.query("select 1 from " + rows.table + covered.sql + " limit 1", covered.params).rows.empty();
}

std::optional<std::string> booked_cover_refusal(db::Connection& connection, const SummedRows& rows,
                                                const std::string& number_prefix, const std::string& action,
                                                const db::Value& row_id) {
    const std::string number = summary_voucher_number(number_prefix);
    const auto posted = [&](const std::string& n) {
        return "记帐凭证" + n + std::string(kPosted) + ",请先反登帐后再" + action + "！";
    };
    const auto closed = [&](const std::string& n) { return "记帐凭证" + n + std::string(kClosed) + ",不能" + action + "！"; };
    const std::optional<std::string> booked = voucher_booked_state(connection, number);
    if (row_id.is_null()) {
        if (booked == kPosted) return posted(number);
        // `booked` alone would miss rows of an earlier close: when a closed CB001 was replaced by
        // an unposted one, the new voucher has no booked state, but the old rows still hold pzjz =
        // 1 and must block the change.
        if (booked || rows_closed_in_ledger(connection, rows, number_prefix)) return closed(number);
        return std::nullopt;
    }
    auto found = connection.query("select pzh, pzjz from " + rows.table + " where ID = ?", {row_id});
    if (found.rows.empty()) return std::nullopt;
    const std::string held = trim(found.rows.front()[0].text());
    // A sealed row is refused whatever became of its voucher; if it records no number, the message
    // names the prefix's.
    if (found.rows.front()[1].integer().value_or(0) != 0) return closed(held.empty() ? number : held);
    if (held.empty()) return std::nullopt;
    const std::optional<std::string> held_booked =
        database_text_equal(held, number) ? booked : voucher_booked_state(connection, held);
    if (!held_booked) return std::nullopt;
    return held_booked == kPosted ? posted(held) : closed(held);
}

std::optional<std::string> take_summed_row_write(db::Connection& connection, const SummedRows& rows,
                                                 const std::string& number_prefix, const db::RowWrite& write) {
    namespace srd = summary_replace_rows_detail;
    if (write.kind == db::RowWrite::Kind::Insert) return std::nullopt;
    // The lock comes before the booked state is read, so that the voucher cannot be posted or
    // closed between the check and the mark.
    lock_voucher_tables(connection);
    const bool deleting = write.kind == db::RowWrite::Kind::Delete;
    if (auto refusal = booked_cover_refusal(connection, rows, number_prefix, deleting ? "删除" : "修改", write.key))
        return refusal;
    // Past the refusal the voucher the row records, if any, is not booked.
    const std::vector<std::string> columns = srd::summed_columns(rows);
    std::string select = "select pzh, pzjz";
    for (const std::string& column : columns) select += ", " + column;
    auto found = connection.query(select + " from " + rows.table + " where ID = ?", {write.key});
    if (found.rows.empty()) return std::nullopt;
    const db::Row& row = found.rows.front();
    const std::string held = trim(row[0].text());
    if (held.empty() || row[1].integer().value_or(0) != 0) return std::nullopt;
    if (!deleting && !srd::changes_summed_values(rows, columns, row, 2, write.values)) return std::nullopt;
    // A voucher deleted by hand holds nothing (a run sums the row again);
    // one a business close marked holds the amounts of rows gone with it.
    if (!voucher_exists(connection, held) || voucher_holds_cleared_rows(connection, held) ||
        voucher_out_of_date(connection, held))
        return std::nullopt;
    // The mark is written in the transaction of the row's own write, so if that is rolled back the
    // mark goes with it.
    mark_voucher_out_of_date(connection, held);
    return std::nullopt;
}

db::WriteGuard summed_rows_guard(SummedRows rows, std::string number_prefix) {
    return [rows = std::move(rows), prefix = std::move(number_prefix)](db::Connection& connection,
                                                                        const db::RowWrite& write) {
        if (auto refusal = take_summed_row_write(connection, rows, prefix, write)) throw db::WriteRefused(*refusal);
    };
}

void release_covered_rows(db::Connection& connection, const SummedRows& rows, const std::string& number_prefix) {
    connection.execute("update " + rows.table + " set pzh = null where pzh = ? and pzjz is null",
                       {summary_voucher_number(number_prefix)});
}

void cover_summed_rows(db::Connection& connection, const SummedRows& rows, const std::string& number,
                       bool replacing_closed) {
    namespace srd = summary_replace_rows_detail;
    // Sealed or not, the closed voucher's rows are no uncovered ones.
    const UncoveredCondition uncovered = uncovered_condition(number, replacing_closed);
    const UncoveredCondition summed = srd::counting_where(rows, uncovered.sql, uncovered.params);
    if (replacing_closed) {
        // Sealing has to come before the number is written below: the newly summed rows get the
        // same number and would otherwise be sealed with the old ones. With rows 1 and 2 under a
        // closed CB001 and row 3 new, 1 and 2 get pzjz = 1, then row 3 gets pzh = CB001 and stays
        // unsealed.
        connection.execute("update " + rows.table + " set pzjz = 1 where pzh = ? and pzjz is null", {number});
    } else if (!rows.state_column.empty() || !trim(rows.condition).empty()) {
        // The rows the run sums again keep their record; only those it
        // leaves out (not posted, or outside the list) forget the voucher.
        // A run over every row of a table without a posting state leaves
        // none out.
        db::Params params{number};
        params.insert(params.end(), summed.params.begin(), summed.params.end());
        connection.execute("update " + rows.table + " set pzh = null where pzh = ? and pzjz is null and ID not in (" +
                               "select ID from " + rows.table + summed.sql + ")",
                           params);
    }
    // Every summed row records the number; one that holds it already is
    // left as it is.
    db::Params params{number};
    params.insert(params.end(), summed.params.begin(), summed.params.end());
    // This last value belongs to the closing pzh <> ? test. The null case is named beside it
    // because a row without a number would fail that test and stay unrecorded.
    params.push_back(number);
    connection.execute("update " + rows.table + " set pzh = ?" + summed.sql + " and (pzh is null or pzh <> ?)",
                       params);
}

}  // namespace morvantis::ledger
