/*
 * Posts or unposts the whole cost adjustment list through one routine, run_adjustments, which
 * differs between the two only in which rows it takes and which cost it expects and sets. It locks
 * the stock, reads the rows and their balances, then checks and moves the balances in memory while
 * collecting the statements and ledger rows. Only when every row has passed does it write them,
 * run the caller's extra work and commit. The two queries at the end read the same list by the
 * same posted-state rule.
 */
#include "stock/cost_adjustment_posting.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "common/text.h"
#include "kinds/posting_state.h"
#include "platform/db/connection.h"
#include "stock/stock_book.h"
#include "stock/ledger_movements.h"
#include "stock/stock_balance.h"

namespace morvantis::stock {

namespace {

enum class ListAction { Post, Unpost };

struct AdjustmentRow {
    std::int64_t id = 0;
    std::string ck, xh;                          // trimmed
    std::optional<Decimal> xysl, ydj, xydj;  // empty: not entered
};

std::vector<AdjustmentRow> rows_to_process(db::Connection& connection, ListAction action) {
    std::vector<AdjustmentRow> rows;
    for (const db::Row& r : connection.query("select ID, ck, xh, xysl, ydj, xydj, rzzt from cbtz order by ID").rows) {
        // Posting skips the posted rows and unposting skips the others, so one comparison serves
        // both actions.
        if (kinds::is_posted_state(r[6].text()) != (action == ListAction::Unpost)) continue;
        rows.push_back({r[0].integer().value_or(0), trim(r[1].text()), trim(r[2].text()), r[3].decimal(),
                        r[4].decimal(), r[5].decimal()});
    }
    return rows;
}

// Whether a value entered on a row is the balance's, at the column's scale.
bool same_at_scale(const std::optional<Decimal>& entered, const Decimal& stored, int scale) {
    // An empty entry differs even from a stored 0; at scale 2, an entered 10.004 equals a stored
    // 10.00.
    return entered && entered->rounded(scale) == stored.rounded(scale);
}

CostAdjustmentResult run_adjustments(db::Connection& connection, ListAction action, const WithinAdjustment& within) {
    const bool posting = action == ListAction::Post;
    db::Transaction transaction(connection);
    // Taken before the list is read too, so the row states and the balances are both read under
    // the lock.
    stock::lock_stock_book(connection);
    std::vector<AdjustmentRow> rows = rows_to_process(connection, action);
    BalanceBook balances;
    // Each pair is requested first, so that one load brings in the balances the loop below works
    // on.
    for (const AdjustmentRow& row : rows) balances.want(row.ck, row.xh, {});
    balances.load(connection);

    std::vector<db::Connection::BatchStatement> statements;
    std::vector<stock::LedgerEntry> ledger;
    CostAdjustmentResult result;
    // Up to the catch, changes are made only to the balances in memory and to the two collected
    // lists, so a refusal at the last row leaves the tables untouched.
    try {
        if (rows.empty())
            throw CostAdjustmentRefused(
                posting ? CostAdjustmentRefused::Reason::NothingToPost : CostAdjustmentRefused::Reason::NothingToUnpost,
                posting ? kNothingToPostMessage : kNothingToUnpostMessage);
        const char* word = posting ? "入帐" : "反入帐";
        for (const AdjustmentRow& row : rows) {
            if (!balances.stored(row.ck, row.xh))
                throw CostAdjustmentRefused(CostAdjustmentRefused::Reason::NoBalance,
                                            "型号：" + row.xh + "在仓库:" + row.ck + " 没有进销记录，不能" + word + "！");
            StoredBalance& balance = balances.row(row.ck, row.xh);
            // The cost the balance must hold now: the old one before posting, the new one before
            // unposting.
            const std::optional<Decimal>& expected_cost = posting ? row.ydj : row.xydj;
            // Past this check all three values are present, which the dereferences below rely on:
            // two are compared, and the last condition covers the cost about to be set.
            if (!same_at_scale(row.xysl, balance.figures.xysl, 2) || !same_at_scale(expected_cost, balance.figures.xydj, 6) ||
                !(posting ? row.xydj : row.ydj))
                throw CostAdjustmentRefused(CostAdjustmentRefused::Reason::StockDiffers,
                                            posting ? kAdjustmentStockDiffersOnPost : kAdjustmentStockDiffersOnUnpost);
            const Decimal new_cost = (posting ? *row.xydj : *row.ydj).rounded(6);
            // New minus old in both directions, so a reversal's ledger row carries the same price
            // difference as the posting's.
            const Decimal difference = (row.xydj->rounded(6) - row.ydj->rounded(6));
            Balance after = balance.figures;
            // Tried on a copy to learn the change in amount, which the movement needs before it
            // can be applied. With 10 units, going from 5 to 6 gives +10, and unposting gives -10.
            const Decimal change = set_unit_cost(after, new_cost);
            Movement movement{MovementKind::CostChange, posting ? *row.xysl : -*row.xysl, change, new_cost, !posting};
            // A cost change uses only the movement's cost; its quantity and amount do not move the
            // balance.
            apply(balance.figures, movement);
            balance.moved = true;
            ledger.push_back({.ck = row.ck,
                              .zy = kCostAdjustmentLedger,
                              .xh = row.xh,
                              .sl = movement.quantity.rounded(2),
                              .dj = difference,
                              .je = change,
                              .xh_id = row.id,
                              .cbdj = new_cost,
                              .mirror = !posting});
            // Unposting leaves cjdj and tzje as they were; posted_adjustment_total ignores them
            // because it goes by the state.
            if (posting)
                statements.push_back({"update cbtz set rzzt=?, cjdj=?, tzje=? where ID=?",
                                      {kinds::kPosted, difference, change, row.id}});
            else
                statements.push_back({"update cbtz set rzzt=? where ID=?", {kinds::kNotPosted, row.id}});
            ++result.rows;
            result.amount += change;
        }
    } catch (const CostAdjustmentRefused&) {
        transaction.commit();  // nothing written: only the reads end
        throw;
    }
    // The balance updates join the row updates in one batch.
    balances.append_updates(connection, statements);
    connection.execute_batch(statements);
    stock::append_ledger(connection, std::move(ledger));
    // An exception thrown here leaves before the commit below.
    if (within) within();
    transaction.commit();
    return result;
}

}  // namespace

CostAdjustmentResult post_cost_adjustments(db::Connection& connection, const WithinAdjustment& within) {
    return run_adjustments(connection, ListAction::Post, within);
}

CostAdjustmentResult unpost_cost_adjustments(db::Connection& connection, const WithinAdjustment& within) {
    return run_adjustments(connection, ListAction::Unpost, within);
}

Decimal posted_adjustment_total(db::Connection& connection) {
    Decimal total;
    // The state is tested in code, by the same rule that selects the rows to post, and an empty
    // tzje counts as 0.
    for (const db::Row& r : connection.query("select tzje, rzzt from cbtz").rows)
        if (kinds::is_posted_state(r[1].text())) total += r[0].decimal_or_zero();
    return total;
}

bool has_unposted_adjustments(db::Connection& connection) {
    // False for an empty list as well as for a fully posted one.
    for (const db::Row& r : connection.query("select rzzt from cbtz").rows)
        if (!kinds::is_posted_state(r[0].text())) return true;
    return false;
}

}  // namespace morvantis::stock
