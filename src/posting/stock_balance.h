#pragma once
// One stock balance row (`spdamx`) as a posting moves it: found by
// warehouse and goods model, or started from the goods master when there is
// none, moved in memory by the movement rules and written back in one
// statement. Quantities and amounts are kept rounded to "0.00" and unit
// costs to "0.000000" after every step, so a later step reads the rounded
// value, as the stored columns hold it.
#include <cstdint>
#include <optional>
#include <string>

#include "common/decimal.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::posting {

// The descriptive columns a new balance row copies from its source (a
// document line, or the product of an assembly or split header).
struct GoodsAttributes {
    std::optional<std::string> pp, gg, sh, jb, dw;
};

struct BalanceRow {
    std::optional<std::int64_t> id;  // nullopt: a new row, not stored yet
    std::string ck;
    std::string xh;
    // New rows only: what they are created with.
    GoodsAttributes attributes;
    Decimal kcxx, kcsx;
    std::string gys, bz;

    Decimal xysl, xydj, xyje, sl1, je1, sl2, je2;
    std::optional<std::string> rq;  // set when the movement dates the row

    bool is_new() const { return !id; }
};

// The first row of `warehouse` and `goods` (both trimmed), its empty
// quantities, costs and amounts read as 0; or a new row with zeros, the
// given attributes and the limits, supplier and remark of the goods master
// (0, 0, "", "" when the goods model is not there).
BalanceRow find_or_start_balance(db::Connection& connection, const std::string& warehouse, const std::string& goods,
                                 const GoodsAttributes& attributes);
// Inserts a new row or updates the moved columns of a stored one.
void store_balance(db::Connection& connection, BalanceRow& row);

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

// Receipt of quantity q at amount a (a return has both negative): the
// current quantity and amount and the period receipts rise.
void receive(BalanceRow& row, const Decimal& q, const Decimal& a);
// Issue of quantity q at unit cost c: the quantity falls, the amount is
// the new quantity at c, the unit cost becomes c, the period issues rise by
// q and q * c.
void issue(BalanceRow& row, const Decimal& q, const Decimal& c);
// The product of a split going out: the quantity falls and the amount is
// the new quantity at the row's own average, which stays; the period
// issues rise by q and the document's amount a.
void issue_at_average(BalanceRow& row, const Decimal& q, const Decimal& a);

// Unposting. A received quantity q at amount a goes back out of the
// current and period-receipt columns.
void take_back_receipt(BalanceRow& row, const Decimal& q, const Decimal& a);
// An issued quantity q comes back at unit price p: current columns rise,
// period issues fall by q and q * p.
void take_back_issue(BalanceRow& row, const Decimal& q, const Decimal& p);
// The product of an assembly going out again: current columns fall by q
// and a, period issues rise by them.
void issue_at_amount(BalanceRow& row, const Decimal& q, const Decimal& a);

}  // namespace morvantis::posting
