#pragma once
// The balance rules of the stock at moving-average cost: how each movement
// moves the figures of one stock balance row (`spdamx`). They are pure
// functions, with no database, and the one place these rules live: the
// postings and unpostings of every stock document (stock/stock_posting),
// the cost adjustment (stock/cost_adjustment_posting), the replay of the
// stock ledger and the stock recalculation all call them, so that a balance
// and the replay of its ledger can never disagree.
//
// Quantities and amounts are kept rounded to "0.00" and unit costs to
// "0.000000" after every step, so a later step reads the rounded value, as
// the stored columns hold it.
//
// The stock ledger `sptz` records every movement as the Movement that was
// applied: its kind `zy` names the way it moved (ledger_movements.h), `sl`
// and `je` are the movement's quantity and amount, `cbdj` the unit cost it
// was valued at (issues at a cost, a split's product, cost adjustments;
// an issue at its amount records amount / quantity) and `frz` is 1 on the
// rows an unposting appended (the reversal of a posting's row: quantity
// and amount negated, the same cost). Every writer of a ledger row builds
// the Movement, applies it to the balance with apply() and writes the row
// from the same Movement.
//
// Replaying the ledger of one goods model in one warehouse (what the
// inventory ledger and the stock recalculation do):
//   1. Read the rows of that `xh` and `ck` in posting order (`id`), with
//      `zy`, `sl`, `je`, `cbdj`, `frz`.
//   2. Start from the figures before the first row: the opening-stock row
//      ("期初库存") and a stock count ("盘点表") set the balance to their
//      `jcsl`, `JCDj`, `jcje` (with the period columns at 0 after an
//      opening); they are absolute and not a Movement.
//   3. For every other row: ledger_movement(zy) gives its MovementKind
//      (a kind it does not know moved no balance: skip it), then
//      apply(balance, {kind, sl, je, cbdj (nullopt when null), frz == 1}).
//      An empty `sl` or `je` counts as 0.
//   4. After each row the figures are that row's running balance (`jcsl`
//      = xysl, `JCDj` = xydj, `jcje` = xyje); after the last row they are
//      the stored balance.
// Rows written before the ledger kept `cbdj` have none: an issue at a cost
// is then valued at the running unit cost, as the posting valued it unless
// the operator typed a cost.
#include <optional>

#include "common/decimal.h"

namespace morvantis::stock {

// The moving figures of one balance row. An empty stored column reads as 0.
struct Balance {
    Decimal xysl;  // current quantity
    Decimal xydj;  // current moving-average unit cost
    Decimal xyje;  // current amount
    Decimal sl1;   // period receipts: quantity and amount
    Decimal je1;
    Decimal sl2;   // period issues: quantity and amount
    Decimal je2;

    bool operator==(const Balance&) const = default;
};

// The average unit cost after quantity q with amount a came in: the row
// held old_quantity at old_cost and now holds new_quantity and new_amount.
// - Nothing left: the cost stays.
// - Stock that was owed (below zero) and is now covered: the receipt's own
//   price a / q, since every unit on hand came from this receipt; averaging
//   the owed amount in would give a negative or absurd cost.
// - Stock still owed: the cost of what is owed stays (the receipt's own
//   price when there was none); an average over a negative quantity means
//   nothing.
// - Otherwise the average new_amount / new_quantity, unless that is
//   negative (a return valued above the stock): then the cost stays.
Decimal unit_cost_after_receipt(const Decimal& old_quantity, const Decimal& old_cost, const Decimal& new_quantity,
                                const Decimal& new_amount, const Decimal& q, const Decimal& a);

// Receipt of quantity q at amount a (a return, or the reversal of a
// receipt, has both negative): the current quantity and amount and the
// period receipts move by q and a, and the unit cost follows
// unit_cost_after_receipt. When owed stock becomes covered, the amount is
// the new quantity at the new unit cost, so that the two agree.
void receive(Balance& balance, const Decimal& q, const Decimal& a);

// Issue of quantity q at unit cost c (rounded to six places): the quantity
// falls, the amount becomes the new quantity at c, the unit cost becomes c,
// the period issues rise by q and `issued` (q * c unless given: a split's
// product records the document's amount there).
void issue(Balance& balance, const Decimal& q, const Decimal& c);
void issue(Balance& balance, const Decimal& q, const Decimal& c, const Decimal& issued);

// An issued quantity q comes back at the unit cost c it left at: the
// current quantity and amount rise by q and q * c (unit cost as for a
// receipt), the period issues fall by q and `issued` (q * c unless given).
void take_back_issue(Balance& balance, const Decimal& q, const Decimal& c);
void take_back_issue(Balance& balance, const Decimal& q, const Decimal& c, const Decimal& issued);

// Issue of quantity q at its own amount a (a transfer out, damage): the
// current quantity and amount fall by q and a, the unit cost follows what
// remains (as unit_cost_after_receipt for -q, -a), the period issues rise
// by q and a. Its reversal is the same with -q and -a.
void issue_at_amount(Balance& balance, const Decimal& q, const Decimal& a);

// The unit cost set to c (a cost adjustment): the quantity stays, the
// amount becomes the quantity at c, the period columns stay. Returns the
// change of the amount.
Decimal set_unit_cost(Balance& balance, const Decimal& c);

// A stock count (the count sheet's posting): the counted quantity q and
// amount a become the current stock. The difference from the book is booked
// in the period: to the receipts when q is not below the book quantity
// (with equal quantities only the amount, whatever its sign), to the issues
// otherwise. The unit cost becomes a / q, or stays when q is 0. Returns the
// change of the amount (a - the book amount).
Decimal take_count(Balance& balance, const Decimal& q, const Decimal& a);

// How a movement moves its balance.
enum class MovementKind {
    Receipt,        // in at its amount (stock-in, split part, transfer in, assembled product)
    IssueAtCost,    // out at a unit cost: the running one or a typed one (stock-out, assembly component)
    IssueAtAmount,  // out at its own amount (transfer out, damage)
    ProductIssue,   // a split's product out at its unit cost, the period issues at the document's amount
    CostChange,     // the unit cost set, the quantity kept (cost adjustment)
};

// One movement of a balance, as its ledger row records it.
struct Movement {
    MovementKind kind = MovementKind::Receipt;
    Decimal quantity;             // `sl`
    Decimal amount;               // `je`
    std::optional<Decimal> cost;  // `cbdj`: the unit cost it was valued at
    bool reversal = false;        // `frz`: appended by an unposting

    bool operator==(const Movement&) const = default;
};

// Applies the movement:
// - Receipt: receive(quantity, amount); a reversal has both negated.
// - IssueAtCost: issue(quantity, cost); a reversal take_back_issue(-quantity,
//   cost). Without a cost: the running unit cost.
// - IssueAtAmount: issue_at_amount(quantity, amount); a reversal has both negated.
// - ProductIssue: issue(quantity, cost, amount); a reversal
//   take_back_issue(-quantity, cost, -amount). Without a cost: the running one.
// - CostChange: set_unit_cost(cost) (the new cost on the posting's row, the
//   old one on the reversal's); without a cost nothing moves.
void apply(Balance& balance, const Movement& movement);

// The row an unposting appends for a posting's row: quantity and amount
// negated, the same cost, marked as a reversal. (A cost adjustment's
// reversal sets the old cost: its maker builds it.)
Movement reversal_of(const Movement& movement);

}  // namespace morvantis::stock
