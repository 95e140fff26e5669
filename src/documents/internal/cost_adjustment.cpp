/*
 * Works out, stores, reverses and vouchers the figures of the cost adjustment rows in `cbtz`.
 * Settling replays the rows not yet posted against stock balances held in memory and writes back
 * just the figures that differ. Unposting and voucher making share one description of the summed
 * rows, cost_adjustment_rows, so both cover the same set. Checks made before a lock is taken are
 * repeated under it, because another session may post or book in between.
 */
#include "documents/internal/cost_adjustment.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "common/text.h"
#include "kinds/posting_state.h"
#include "ledger/vouchers/voucher_states.h"
#include "ledger/vouchers/voucher_store.h"
#include "ledger/voucher_makers/summary_voucher.h"
#include "platform/db/connection.h"
#include "stock/cost_adjustment_posting.h"
#include "stock/stock_balance.h"
#include "stock/stock_book.h"

namespace morvantis::documents {

bool cost_adjustment_is_posted(db::Connection& connection, const db::Value& id) {
    auto rows = connection.query("select rzzt from cbtz where ID = ?", {id});
    return !rows.rows.empty() && kinds::is_posted_state(rows.rows.front().at(0).text());
}

namespace {

struct PendingAdjustment {
    std::int64_t id = 0;
    std::string ck, xh;  // trimmed
    std::optional<Decimal> xysl, ydj, xydj, cjdj, tzje;
};

// The order by ID matters: unsettled_adjustments applies the rows one after another to shared
// balances. Null figures stay empty optionals instead of turning into 0, so a missing quantity can
// be told from a zero one.
std::vector<PendingAdjustment> pending_adjustments(db::Connection& connection) {
    std::vector<PendingAdjustment> rows;
    for (const db::Row& r :
         connection.query("select ID, ck, xh, xysl, ydj, xydj, cjdj, tzje, rzzt from cbtz order by ID").rows) {
        if (kinds::is_posted_state(r[8].text())) continue;
        rows.push_back({r[0].integer().value_or(0), trim(r[1].text()), trim(r[2].text()), r[3].decimal(),
                        r[4].decimal(), r[5].decimal(), r[6].decimal(), r[7].decimal()});
    }
    return rows;
}

// The figures a row shows: unit cost difference and adjustment amount.
struct SettledFigures {
    std::int64_t id = 0;
    Decimal cjdj, tzje;
};

// The pending rows whose stored figures are not those they would book.
std::vector<SettledFigures> unsettled_adjustments(db::Connection& connection) {
    std::vector<PendingAdjustment> rows = pending_adjustments(connection);
    stock::BalanceBook balances;
    // Every warehouse and goods pair is registered first, so that a single load fetches them all.
    for (const PendingAdjustment& row : rows) balances.want(row.ck, row.xh, {});
    balances.load(connection, stock::BalanceBook::Load::StoredOnly);
    std::vector<SettledFigures> unsettled;
    for (const PendingAdjustment& row : rows) {
        // A skipped row also leaves the balance as it is for later rows of the same pair.
        if (!row.xysl || !row.ydj || !row.xydj) continue;
        const Decimal quantity = row.xysl->rounded(2), old_cost = row.ydj->rounded(6), new_cost = row.xydj->rounded(6);
        // The fallback balance is built from the row alone: 10 at 2.50 holds 25.00, so a new cost
        // of 3.00 gives an amount of 30.00 - 25.00 = 5.00.
        stock::Balance own{quantity, old_cost, (quantity * old_cost).rounded(2), {}, {}, {}, {}};
        stock::Balance* held = &own;
        if (balances.stored(row.ck, row.xh)) {
            stock::Balance& balance = balances.row(row.ck, row.xh).figures;
            // Both quantity and old cost must match after rounding. The stored balance may hold an
            // amount other than quantity times cost: with 25.01 held instead of 25.00, the same
            // change to 3.00 gives 4.99.
            if (balance.xysl.rounded(2) == quantity && balance.xydj.rounded(6) == old_cost) held = &balance;
        }
        // `held` may point into the balance book, so a change made here is what the next row of
        // the pair is compared with.
        const Decimal amount = stock::set_unit_cost(*held, new_cost);
        const Decimal difference = new_cost - old_cost;
        // An empty optional differs from every value, so a row whose figures were never stored is
        // written even when they come to 0.
        if (row.cjdj != difference || row.tzje != amount) unsettled.push_back({row.id, difference, amount});
    }
    return unsettled;
}

// CB001 posted to the ledger must be unposted there first; once closed, or
// when a row was closed by an earlier CB001, the adjustment stays in the
// balances and the costs may not go back behind the ledger.
void refuse_booked_voucher(db::Connection& connection) {
    if (auto refusal =
            ledger::booked_cover_refusal(connection, cost_adjustment_rows(), kCostAdjustmentVoucherPrefix, "反入帐"))
        throw CostAdjustmentVoucherBooked(*refusal);
}

}  // namespace

int settle_pending_adjustments(db::Connection& connection) {
    // Most loads find every row settled: they write nothing and lock nothing.
    if (unsettled_adjustments(connection).empty()) return 0;
    db::Transaction transaction(connection);
    // The lock comes before the second calculation; figures from the unlocked check above could be
    // out of date by now and are not reused.
    stock::lock_stock_book(connection);
    std::vector<db::Connection::BatchStatement> statements;
    for (const SettledFigures& row : unsettled_adjustments(connection))
        statements.push_back({"update cbtz set cjdj=?, tzje=? where ID=?", {row.cjdj, row.tzje, row.id}});
    if (!statements.empty()) connection.execute_batch(statements);
    transaction.commit();
    return static_cast<int>(statements.size());
}

ledger::SummedRows cost_adjustment_rows() {
    return {kCostAdjustmentTable, "tzje", "rzzt", kinds::kPosted, {}};
}

Decimal uncovered_adjustment_total(db::Connection& connection) {
    return ledger::uncovered_rows_total(connection, cost_adjustment_rows(), kCostAdjustmentVoucherPrefix);
}

void unpost_cost_adjustments_with_voucher(db::Connection& connection) {
    const std::string voucher = ledger::summary_voucher_number(kCostAdjustmentVoucherPrefix);
    // Refuses early, before the stock side starts its work; the second call inside the callback
    // decides under the voucher lock.
    refuse_booked_voucher(connection);
    stock::unpost_cost_adjustments(connection, [&] {
        ledger::lock_voucher_tables(connection);
        refuse_booked_voucher(connection);  // booked meanwhile: everything rolls back
        ledger::delete_voucher(connection, voucher);
        ledger::release_covered_rows(connection, cost_adjustment_rows(), kCostAdjustmentVoucherPrefix);
    });
}

ledger::MakeResult make_cost_adjustment_voucher(db::Connection& connection, const Decimal& total,
                                                const std::string& user, const CivilDate& work_date,
                                                const ledger::ReplaceQuestion& ask_replace) {
    // The sign picks the case and the voucher carries the absolute amount: a total of -120.50
    // becomes 120.50 under kLoweredCostsCase. Zero would count as raised.
    const bool raised = !total.is_negative();
    ledger::SummaryVoucherRequest request;
    request.form_name = kCostAdjustmentTitle;
    request.category = raised ? kRaisedCostsCase : kLoweredCostsCase;
    request.summary = "";
    request.number_prefix = kCostAdjustmentVoucherPrefix;
    request.amount = raised ? total : -total;
    request.work_date = work_date;
    request.maker = user;
    ledger::SummedRows rows = cost_adjustment_rows();
    // The rows keep the signed total, not the absolute amount, since it is compared with their own
    // signed sum.
    rows.total = total;
    return ledger::make_voucher_from_amount(connection, request, ask_replace, rows);
}

}  // namespace morvantis::documents
