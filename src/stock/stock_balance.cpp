/*
 * Moves the seven figures of a stock balance, one function per kind of movement, with apply
 * choosing the function for a recorded Movement. Receipts, returned issues and issues at an amount
 * share add_to_stock, which finds the new average cost; issues at a cost instead set the cost and
 * revalue what remains. The order of steps inside a function matters, because later lines read
 * figures that earlier ones have already rounded and stored.
 */
#include "stock/stock_balance.h"

namespace morvantis::stock {

namespace {

Decimal r2(const Decimal& value) {
    return value.rounded(2);
}
Decimal r6(const Decimal& value) {
    return value.rounded(6);
}

// Quantity q worth a comes into the current columns (both negative: goes
// out at that value). Stock that was owed and is now covered is worth its
// quantity at its new unit cost.
void add_to_stock(Balance& balance, const Decimal& q, const Decimal& a) {
    const Decimal zero;
    // Kept because the next line overwrites it, and both the cost rule and the test for covered
    // stock need the earlier quantity.
    Decimal old_quantity = balance.xysl;
    balance.xysl = r2(balance.xysl + q);
    balance.xyje = r2(balance.xyje + a);
    balance.xydj = unit_cost_after_receipt(old_quantity, balance.xydj, balance.xysl, balance.xyje, q, a);
    // With -3 owed at 5 (amount -15), receiving 10 for 60 leaves 7 and 45; the cost becomes 6, so
    // the amount is set to 42.
    if (old_quantity < zero && balance.xysl > zero) balance.xyje = r2(balance.xysl * balance.xydj);
}

}  // namespace

Decimal unit_cost_after_receipt(const Decimal& old_quantity, const Decimal& old_cost, const Decimal& new_quantity,
                                const Decimal& new_amount, const Decimal& q, const Decimal& a) {
    const Decimal zero;
    if (new_quantity.is_zero()) return old_cost;
    std::optional<Decimal> own_price = a.divided(q, 6);
    // A negative price, from a quantity and amount of opposite signs, is dropped so that the old
    // cost stands in for it.
    if (own_price && own_price->is_negative()) own_price.reset();
    if (new_quantity > zero) {
        if (old_quantity < zero) return own_price.value_or(old_cost);
        // 10 units worth 50 plus 5 worth 40 give 90 / 15 = 6. The divisor is above zero here, so
        // the quotient can be dereferenced.
        Decimal average = *new_amount.divided(new_quantity, 6);
        return average.is_negative() ? old_cost : average;
    }
    // Only stock still below zero gets here.
    if (old_cost.is_zero() && own_price) return *own_price;
    return old_cost;
}

void receive(Balance& balance, const Decimal& q, const Decimal& a) {
    add_to_stock(balance, q, a);
    balance.sl1 = r2(balance.sl1 + q);
    balance.je1 = r2(balance.je1 + a);
}

void issue(Balance& balance, const Decimal& q, const Decimal& c) {
    issue(balance, q, c, q * r6(c));
}

void issue(Balance& balance, const Decimal& q, const Decimal& c, const Decimal& issued) {
    Decimal cost = r6(c);
    balance.xysl = r2(balance.xysl - q);
    // Revalues all that remains instead of subtracting the issued value: 10 units at 5, less 4 at
    // a typed cost of 6, leave 6 units worth 36, while the period issues rise by 24.
    balance.xyje = r2(balance.xysl * cost);
    balance.xydj = cost;
    balance.sl2 = r2(balance.sl2 + q);
    balance.je2 = r2(balance.je2 + issued);
}

void take_back_issue(Balance& balance, const Decimal& q, const Decimal& c) {
    take_back_issue(balance, q, c, q * r6(c));
}

void take_back_issue(Balance& balance, const Decimal& q, const Decimal& c, const Decimal& issued) {
    // The stock always regains quantity times cost; a separately given issued value affects only
    // the period column below.
    add_to_stock(balance, q, q * r6(c));
    balance.sl2 = r2(balance.sl2 - q);
    balance.je2 = r2(balance.je2 - issued);
}

void issue_at_amount(Balance& balance, const Decimal& q, const Decimal& a) {
    // Negating both turns the issue into a negative receipt, so what remains is averaged: 10 units
    // worth 50, less 4 worth 26, leave 6 worth 24 at cost 4.
    add_to_stock(balance, -q, -a);
    balance.sl2 = r2(balance.sl2 + q);
    balance.je2 = r2(balance.je2 + a);
}

Decimal take_count(Balance& balance, const Decimal& q, const Decimal& a) {
    const Decimal quantity = r2(q);
    const Decimal amount = r2(a);
    // Taken before the book amount is overwritten; the period bookings below also need the old
    // figures. Counting 8 worth 44 against a book of 10 worth 50 books 2 and 6 as issues, sets the
    // cost to 5.5 and returns -6.
    const Decimal change = amount - balance.xyje;
    if (balance.xysl > quantity) {
        balance.sl2 = r2(balance.sl2 + balance.xysl - quantity);
        balance.je2 = r2(balance.je2 + balance.xyje - amount);
    } else {
        balance.sl1 = r2(balance.sl1 + quantity - balance.xysl);
        balance.je1 = r2(balance.je1 + amount - balance.xyje);
    }
    balance.xysl = quantity;
    balance.xyje = amount;
    if (!quantity.is_zero()) balance.xydj = *amount.divided(quantity, 6);
    return change;
}

Decimal set_unit_cost(Balance& balance, const Decimal& c) {
    Decimal before = balance.xyje;
    balance.xydj = r6(c);
    balance.xyje = r2(balance.xysl * balance.xydj);
    return balance.xyje - before;
}

void apply(Balance& balance, const Movement& movement) {
    const Decimal& q = movement.quantity;
    const Decimal& a = movement.amount;
    switch (movement.kind) {
        case MovementKind::Receipt:
            receive(balance, q, a);
            return;
        case MovementKind::IssueAtCost: {
            // Without a recorded cost, the cost depends on the balance so far, so movements must
            // be applied in order.
            Decimal cost = movement.cost.value_or(balance.xydj);
            // A reversal carries a negative quantity, so negating it passes the positive quantity
            // coming back: -4 returns 4. Receipts and issues at an amount need no such branch, as
            // their negated figures undo them.
            if (movement.reversal)
                take_back_issue(balance, -q, cost);
            else
                issue(balance, q, cost);
            return;
        }
        case MovementKind::IssueAtAmount:
            issue_at_amount(balance, q, a);
            return;
        case MovementKind::ProductIssue: {
            Decimal cost = movement.cost.value_or(balance.xydj);
            // The amount is negated as well, because take_back_issue subtracts it from the period
            // issues.
            if (movement.reversal)
                take_back_issue(balance, -q, cost, -a);
            else
                issue(balance, q, cost, a);
            return;
        }
        case MovementKind::CostChange:
            if (movement.cost) set_unit_cost(balance, *movement.cost);
            return;
    }
}

Movement reversal_of(const Movement& movement) {
    Movement reversal = movement;
    reversal.quantity = -movement.quantity;
    reversal.amount = -movement.amount;
    // Toggled rather than set, so reversing a reversal gives back the first movement.
    reversal.reversal = !movement.reversal;
    return reversal;
}

}  // namespace morvantis::stock
