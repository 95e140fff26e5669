/*
 * Tells which rows of a register table a summary voucher still has to sum, and marks them once it
 * does. A row's pzh holds the number of the voucher it went into, and a nonzero pzjz seals it as
 * part of a closed voucher that was replaced. uncovered_condition puts that rule into SQL; the
 * totals, the closed-row test and the marking all build on it, so they agree on the rows.
 * cover_summed_rows opens no transaction itself, so its updates hold together only inside the
 * caller's.
 */
#include "ledger/close/summary_replace_rows.h"

#include <cstdint>
#include <vector>

#include "common/text.h"
#include "ledger/vouchers/voucher_states.h"
#include "ledger/vouchers/voucher_store.h"
#include "platform/db/connection.h"

namespace morvantis::ledger {

namespace summary_replace_rows_detail {

struct CountingRow {
    std::int64_t id = 0;
    Decimal amount;
};

// `where` and the rows' own condition, if any, as one where part.
UncoveredCondition within_listed(const SummedRows& rows, const std::string& where, const db::Params& params) {
    const std::string listed = trim(rows.condition);
    if (listed.empty()) return {" where " + where, params};
    // The list's condition is " where ...": its part after the keyword.
    UncoveredCondition both{" where (" + where + ") and (" + trim(listed.substr(5)) + ")", params};
    // The voucher condition stands first in the text, so its values must come first in the
    // parameters too.
    both.params.insert(both.params.end(), rows.condition_params.begin(), rows.condition_params.end());
    return both;
}

// The counting rows (posted, or every row of a table without a posting
// state) that `where` and the rows' condition keep, in ID order.
std::vector<CountingRow> counting_rows(db::Connection& connection, const SummedRows& rows,
                                       const std::string& where, const db::Params& params) {
    const bool every_row = rows.state_column.empty();
    const UncoveredCondition kept = within_listed(rows, where, params);
    // The state column is selected third only when the table has one; the every_row test below
    // runs first, so r[2] is not read without it.
    const std::string sql = "select ID, " + rows.amount_column + (every_row ? "" : ", " + rows.state_column) +
                            " from " + rows.table + kept.sql + " order by ID";
    std::vector<CountingRow> result;
    for (const db::Row& r : connection.query(sql, kept.params).rows)
        if (every_row || rows.is_posted(r[2].text()))
            result.push_back({r[0].integer().value_or(0), r[1].decimal_or_zero()});
    return result;
}

}  // namespace summary_replace_rows_detail

std::string summary_voucher_number(const std::string& number_prefix) { return trim(number_prefix) + "001"; }

UncoveredCondition uncovered_condition(const std::string& number, bool stored_closed) {
    // Rows naming a stored voucher that is not closed count again, because it is made anew; those
    // of a closed one stay out. Of rows 100 and 50, the second naming S001, an unposted S001 gives
    // 150 and a closed one 100.
    if (!stored_closed) return {"coalesce(pzjz, 0) = 0", {}};
    return {"coalesce(pzjz, 0) = 0 and (pzh is null or trim(pzh) <> ?)", {number}};
}

bool stored_voucher_closed(db::Connection& connection, const std::string& number) {
    return voucher_booked_state(connection, number) == kClosed;
}

Decimal uncovered_rows_total(db::Connection& connection, const SummedRows& rows, const std::string& number_prefix) {
    const std::string number = summary_voucher_number(number_prefix);
    return summed_rows_total(connection, rows, number, stored_voucher_closed(connection, number));
}

Decimal summed_rows_total(db::Connection& connection, const SummedRows& rows, const std::string& number,
                          bool stored_closed) {
    namespace srd = summary_replace_rows_detail;
    const UncoveredCondition uncovered = uncovered_condition(number, stored_closed);
    Decimal total;
    for (const srd::CountingRow& row : srd::counting_rows(connection, rows, uncovered.sql, uncovered.params))
        total += row.amount;
    return total;
}

bool rows_closed_in_ledger(db::Connection& connection, const SummedRows& rows, const std::string& number_prefix) {
    namespace srd = summary_replace_rows_detail;
    const std::string number = summary_voucher_number(number_prefix);
    const UncoveredCondition uncovered = uncovered_condition(number, stored_voucher_closed(connection, number));
    // The condition never comes out null, since pzjz is coalesced and a null pzh is tested for, so
    // its negation keeps exactly the other rows.
    return !srd::counting_rows(connection, rows, "not (" + uncovered.sql + ")", uncovered.params).empty();
}

void release_covered_rows(db::Connection& connection, const SummedRows& rows, const std::string& number_prefix) {
    // Sealed rows keep their number; only rows with a null pzjz let go of it.
    connection.execute("update " + rows.table + " set pzh = null where pzh = ? and pzjz is null",
                       {summary_voucher_number(number_prefix)});
}

void cover_summed_rows(db::Connection& connection, const SummedRows& rows, const std::string& number,
                       bool replacing_closed) {
    namespace srd = summary_replace_rows_detail;
    // This has to come before the new marking: run afterwards, it would seal or clear the rows
    // just given the same number.
    connection.execute("update " + rows.table + (replacing_closed ? " set pzjz = 1" : " set pzh = null") +
                           " where pzh = ? and pzjz is null",
                       {number});
    // Sealed or not, the closed voucher's rows are no uncovered ones.
    const UncoveredCondition uncovered = uncovered_condition(number, replacing_closed);
    if (rows.state_column.empty()) {
        const UncoveredCondition kept = srd::within_listed(rows, uncovered.sql, uncovered.params);
        db::Params params{number};
        params.insert(params.end(), kept.params.begin(), kept.params.end());
        connection.execute("update " + rows.table + " set pzh = ?" + kept.sql, params);
        return;
    }
    // is_posted is evaluated here and not by the database, so the posted rows are read first and
    // then updated by ID.
    std::vector<db::Connection::BatchStatement> statements;
    for (const srd::CountingRow& row : srd::counting_rows(connection, rows, uncovered.sql, uncovered.params))
        statements.push_back({"update " + rows.table + " set pzh = ? where ID = ?", {number, row.id}});
    if (!statements.empty()) connection.execute_batch(statements);
}

}  // namespace morvantis::ledger
