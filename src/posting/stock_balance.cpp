/*
 * Moves one stock balance row in memory and carries it to and from the database. A caller takes a
 * row from find_or_start_balance(), applies a movement and passes the row to store_balance();
 * nothing is written before that last call. The movements change current stock (xysl, xydj, xyje)
 * together with the period receipts (sl1, je1) or the period issues (sl2, je2). Those that take an
 * amount in or out at its own value leave the new unit cost to unit_cost_after_receipt().
 */
#include "posting/stock_balance.h"

#include <utility>
#include <vector>

#include "common/text.h"
#include "platform/db/connection.h"

namespace morvantis::posting {

namespace {

Decimal r2(const Decimal& value) {
    return value.rounded(2);
}
Decimal r6(const Decimal& value) {
    return value.rounded(6);
}

// A column the result set lacks reads as zero, just as an empty one does, so a `select *` needs no
// check of its columns.
Decimal number_at(const db::ResultSet& rows, const db::Row& row, const char* column) {
    int index = rows.column_index(column);
    return index < 0 ? Decimal() : row[index].decimal_or_zero();
}

std::string text_at(const db::ResultSet& rows, const db::Row& row, const char* column) {
    int index = rows.column_index(column);
    return index < 0 ? std::string() : row[index].text();
}

db::Value optional_text(const std::optional<std::string>& text) {
    return text ? db::Value(*text) : db::Value();
}

}  // namespace

BalanceRow find_or_start_balance(db::Connection& connection, const std::string& warehouse, const std::string& goods,
                                 const GoodsAttributes& attributes) {
    BalanceRow row;
    row.ck = trim(warehouse);
    row.xh = trim(goods);
    auto found = connection.query(
        "select id, xysl, xydj, xyje, sl1, je1, sl2, je2 from spdamx "
        "where xh=? and ck=? order by id",
        {row.xh, row.ck});
    // The lowest id wins when a pair has several rows, so repeated movements keep hitting the same
    // one. The indexes below follow the order of the select list.
    if (!found.rows.empty()) {
        const db::Row& r = found.rows.front();
        row.id = r[0].integer();
        // An empty column counts as nothing; it is stored as 0 with the move.
        row.xysl = r[1].decimal_or_zero();
        row.xydj = r[2].decimal_or_zero();
        row.xyje = r[3].decimal_or_zero();
        row.sl1 = r[4].decimal_or_zero();
        row.je1 = r[5].decimal_or_zero();
        row.sl2 = r[6].decimal_or_zero();
        row.je2 = r[7].decimal_or_zero();
        return row;
    }
    row.attributes = attributes;
    auto goods_rows = connection.query("select * from spda where xh=? order by ID", {row.xh});
    if (!goods_rows.rows.empty()) {
        const db::Row& g = goods_rows.rows.front();
        row.kcxx = number_at(goods_rows, g, "kcxx");
        row.kcsx = number_at(goods_rows, g, "kcsx");
        row.gys = text_at(goods_rows, g, "gys");
        row.bz = text_at(goods_rows, g, "bz");
    }
    return row;
}

void store_balance(db::Connection& connection, BalanceRow& row) {
    if (row.is_new()) {
        std::vector<std::pair<std::string, db::Value>> values{
            {"ck", row.ck},
            {"xh", row.xh},
            {"pp", optional_text(row.attributes.pp)},
            {"GG", optional_text(row.attributes.gg)},
            {"SH", optional_text(row.attributes.sh)},
            {"JB", optional_text(row.attributes.jb)},
            {"DW", optional_text(row.attributes.dw)},
            {"KCXX", row.kcxx},
            {"KCSX", row.kcsx},
            {"GYS", row.gys},
            {"BZ", row.bz},
            {"QCSL", Decimal()},
            {"QCDJ", Decimal()},
            {"qcje", Decimal()},
            {"xysl", row.xysl},
            {"xydj", row.xydj},
            {"xyje", row.xyje},
            {"sl1", row.sl1},
            {"je1", row.je1},
            {"sl2", row.sl2},
            {"je2", row.je2},
        };
        // The date is written only when the movement set one; otherwise the column is left out
        // here, and the update below keeps the stored date.
        if (row.rq) values.emplace_back("rq", *row.rq);
        // Keeping the new id turns the row into a stored one: is_new() is false from here on, and
        // storing it again updates it.
        row.id = connection.insert_row("spdamx", values);
        return;
    }
    db::Params params{row.xysl, row.xydj, row.xyje, row.sl1, row.je1, row.sl2, row.je2};
    std::string sql = "update spdamx set xysl=?, xydj=?, xyje=?, sl1=?, je1=?, sl2=?, je2=?";
    if (row.rq) {
        sql += ", rq=?";
        params.push_back(*row.rq);
    }
    sql += " where id=?";
    params.push_back(*row.id);
    connection.execute(sql, params);
}

// Expects new_quantity and new_amount already moved and rounded, and the old figures from before
// the move. 10 at 5 plus 5 for 40 makes 15 worth 90, so the cost is 6. With 4 owed at 5 (-20), a
// receipt of 10 for 60 leaves 6 worth 40; the cost is then 6, its own price, and not 40 / 6.
Decimal unit_cost_after_receipt(const Decimal& old_quantity, const Decimal& old_cost, const Decimal& new_quantity,
                                const Decimal& new_amount, const Decimal& q, const Decimal& a) {
    const Decimal zero;
    if (new_quantity.is_zero()) return old_cost;
    // No price comes out of a zero quantity, and a negative price is dropped, so the old cost
    // serves instead.
    std::optional<Decimal> own_price = a.divided(q, 6);
    if (own_price && own_price->is_negative()) own_price.reset();
    if (new_quantity > zero) {
        if (old_quantity < zero) return own_price.value_or(old_cost);
        Decimal average = *new_amount.divided(new_quantity, 6);
        return average.is_negative() ? old_cost : average;
    }
    if (old_cost.is_zero() && own_price) return *own_price;
    return old_cost;
}

void receive(BalanceRow& row, const Decimal& q, const Decimal& a) {
    // Taken before the quantity changes: the cost rule needs to know whether stock was owed before
    // this receipt.
    Decimal old_quantity = row.xysl;
    row.xysl = r2(row.xysl + q);
    row.xyje = r2(row.xyje + a);
    row.xydj = unit_cost_after_receipt(old_quantity, row.xydj, row.xysl, row.xyje, q, a);
    row.sl1 = r2(row.sl1 + q);
    row.je1 = r2(row.je1 + a);
}

void issue(BalanceRow& row, const Decimal& q, const Decimal& c) {
    Decimal cost = r6(c);
    row.xysl = r2(row.xysl - q);
    // The amount is worked out anew from what remains, not lowered by q * c. From 10 worth 50,
    // issuing 4 at 6 leaves 6 worth 36 at cost 6, while je2 rises by 24.
    row.xyje = r2(row.xysl * cost);
    row.xydj = cost;
    row.sl2 = r2(row.sl2 + q);
    row.je2 = r2(row.je2 + q * cost);
}

void issue_at_average(BalanceRow& row, const Decimal& q, const Decimal& a) {
    row.xysl = r2(row.xysl - q);
    // The document's amount reaches only je2. With 10 at 5, issuing 2 for 12 leaves 8 worth 40,
    // and je2 rises by 12.
    row.xyje = r2(row.xysl * row.xydj);
    row.sl2 = r2(row.sl2 + q);
    row.je2 = r2(row.je2 + a);
}

void take_back_receipt(BalanceRow& row, const Decimal& q, const Decimal& a) {
    Decimal old_quantity = row.xysl;
    row.xysl = r2(row.xysl - q);
    row.xyje = r2(row.xyje - a);
    row.sl1 = r2(row.sl1 - q);
    row.je1 = r2(row.je1 - a);
    // Quantity and amount are both negated, so their quotient is still the receipt's own price.
    // Taking 5 for 40 out of 15 worth 90 leaves 10 worth 50 and the cost returns to 5; if nothing
    // is left, the cost stays as it was.
    row.xydj = unit_cost_after_receipt(old_quantity, row.xydj, row.xysl, row.xyje, -q, -a);
}

void take_back_issue(BalanceRow& row, const Decimal& q, const Decimal& p) {
    Decimal old_quantity = row.xysl;
    Decimal value = q * p;
    row.xysl = r2(row.xysl + q);
    row.xyje = r2(row.xyje + value);
    // A row made by the unposting holds only what came back: at its price.
    row.xydj = row.is_new() && !row.xysl.is_zero()
                   ? r6(p)
                   : unit_cost_after_receipt(old_quantity, row.xydj, row.xysl, row.xyje, q, value);
    row.sl2 = r2(row.sl2 - q);
    row.je2 = r2(row.je2 - value);
}

void issue_at_amount(BalanceRow& row, const Decimal& q, const Decimal& a) {
    Decimal old_quantity = row.xysl;
    row.xysl = r2(row.xysl - q);
    row.xyje = r2(row.xyje - a);
    row.sl2 = r2(row.sl2 + q);
    row.je2 = r2(row.je2 + a);
    // The remaining stock is averaged again, since the amount that leaves need not match the row's
    // cost: 5 worth 30 less 2 for 10 leaves 3 worth 20, at 6.666667.
    row.xydj = unit_cost_after_receipt(old_quantity, row.xydj, row.xysl, row.xyje, -q, -a);
}

}  // namespace morvantis::posting
