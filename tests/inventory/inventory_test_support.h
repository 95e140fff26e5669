#pragma once
// The posting fixture with a day of stock documents of every kind posted
// (and some unposted and posted again), stock counts stored as the count
// posting stores them, and readers of the figures the replay and the
// recalculation write.
#include <string>
#include <utility>
#include <vector>

#include "stock/cost_adjustment_posting.h"
#include "stock/posting_test_support.h"
#include "stock/stock_posting.h"

namespace morvantis::testing {

class InventoryTest : public PostingTest {
protected:
    struct Counted {
        std::string sl, dj, je;
    };

    // A stock count of one pair as its posting stores it: one ledger row
    // "盘点表" per counted row carrying its own figures and the pair's count
    // so far as its balance, and the
    // balance set to the counted sums, the difference booked as receipts
    // (counted at least the book quantity) or issues.
    void store_count(const std::string& ck, const std::string& xh, const std::vector<Counted>& rows) {
        Decimal q, a;
        for (auto& r : rows) {
            q += Decimal::from(r.sl);
            a += Decimal::from(r.je);
            c().insert_row("sptz", {{"ck", ck},
                                    {"zy", "盘点表"},
                                    {"xh", xh},
                                    {"sl", Decimal::from(r.sl)},
                                    {"dj", Decimal::from(r.dj)},
                                    {"je", Decimal::from(r.je)},
                                    {"jcsl", q},
                                    {"JCDj", q.is_zero() ? Decimal::from(r.dj) : *a.divided(q, 6)},
                                    {"jcje", a}});
        }
        auto row = c().query("select xysl, xyje, xydj from spdamx where ck=? and xh=?", {ck, xh}).rows.at(0);
        Decimal xysl = row[0].decimal_or_zero(), xyje = row[1].decimal_or_zero();
        Decimal xydj = q.is_zero() ? row[2].decimal_or_zero() : *a.divided(q, 6);
        if (xysl > q)
            c().execute("update spdamx set sl2=sl2+?, je2=je2+? where ck=? and xh=?", {xysl - q, xyje - a, ck, xh});
        else
            c().execute("update spdamx set sl1=sl1+?, je1=je1+? where ck=? and xh=?", {q - xysl, a - xyje, ck, xh});
        c().execute("update spdamx set xysl=?, xyje=?, xydj=? where ck=? and xh=?", {q, a, xydj, ck, xh});
    }

    // A cost adjustment of the pair's current stock to unit cost `xydj`, posted.
    void adjust_cost(const std::string& ck, const std::string& xh, const std::string& xydj) {
        auto row = c().query("select xysl, xydj from spdamx where ck=? and xh=?", {ck, xh}).rows.at(0);
        c().insert_row("cbtz", {{"ck", ck},
                                {"xh", xh},
                                {"xysl", row[0].decimal_or_zero()},
                                {"ydj", row[1].decimal_or_zero()},
                                {"xydj", Decimal::from(xydj)},
                                {"rzzt", "未入帐"}});
        stock::post_cost_adjustments(c());
    }

    // Receipts, issues and both returns, a transfer, damage, an assembly, a
    // split, a cost adjustment, an unposting with its mirror rows and the
    // post again, a count of one pair on two rows and an issue after it.
    void post_a_day() {
        open_stock("总仓", "A1", "10", "10", "100");
        open_stock("总仓", "B2", "20", "2.5", "50");
        open_stock("分仓", "A1", "4", "12", "48");
        auto answer = [](const std::string&) -> std::optional<std::string> { return "6"; };
        make_document(kStockIn, "J1", "入库单", "总仓", "2024-03-01", {{"A1", "5", "13", "65"}, {"C3", "3", "7", "21"}});
        post_stock_document(c(), kStockIn, "J1");
        make_document(kStockOut, "C1", "出仓单", "总仓", "2024-03-01",
                      {{"A1", "4", "20", "80"}, {"N1", "2", "9", "18"}});
        post_stock_document(c(), kStockOut, "C1", answer);
        make_document(kStockIn, "J2", "退货单", "总仓", "2024-03-01", {{"A1", "-1", "13", "-13"}});
        post_stock_document(c(), kStockIn, "J2");
        make_document(kStockOut, "C2", "退货单", "总仓", "2024-03-01", {{"A1", "-1", "20", "-20"}});
        post_stock_document(c(), kStockOut, "C2");
        make_transfer("T1", "总仓", "分仓", "2024-03-01", {{"A1", "2", "11", "22"}, {"B2", "4", "2.5", "10"}});
        post_stock_document(c(), kTransfer, "T1");
        make_document(kDamage, "P1", "", "分仓", "2024-03-01", {{"A1", "1", "12.5", "12.5"}});
        post_stock_document(c(), kDamage, "P1");
        make_document(kAssembly, "Z1", "", "总仓", "2024-03-01", {{"B2", "3", "3", "9"}, {"C3", "1", "8", "8"}},
                      "未入帐", TestProduct{"X1", "1", "30", "30"});
        post_stock_document(c(), kAssembly, "Z1");
        make_document(kSplit, "F1", "", "总仓", "2024-03-01", {{"Q1", "1", "20", "20"}, {"Q2", "2", "5", "10"}},
                      "未入帐", TestProduct{"X1", "1", "30", "30"});
        post_stock_document(c(), kSplit, "F1");
        adjust_cost("总仓", "A1", "11.5");
        unpost_stock_document(c(), kStockOut, "C1");
        post_stock_document(c(), kStockOut, "C1", answer);
        store_count("总仓", "B2", {{"10", "2", "20"}, {"4", "2.5", "10"}});
        make_document(kStockOut, "C3", "出仓单", "总仓", "2024-03-01", {{"B2", "1", "4", "4"}});
        post_stock_document(c(), kStockOut, "C3");
    }

    // Every balance row's pair, in `id` order.
    std::vector<std::pair<std::string, std::string>> pairs() {
        std::vector<std::pair<std::string, std::string>> out;
        for (auto& r : c().query("select ck, xh from spdamx order by id").rows) out.emplace_back(r[0].text(), r[1].text());
        return out;
    }

    // "xysl xydj xyje" of every balance row, in `id` order.
    std::vector<std::string> current_figures() {
        std::vector<std::string> out;
        for (auto& r : c().query("select xysl, xydj, xyje from spdamx order by id").rows)
            out.push_back(r[0].decimal_or_zero().fixed(2) + " " + r[1].decimal_or_zero().fixed(6) + " " +
                          r[2].decimal_or_zero().fixed(2));
        return out;
    }

    // "jcsl JCDj jcje" of the last ledger row of the pair.
    std::string last_running(const std::string& ck, const std::string& xh) {
        auto rows = c().query("select jcsl, JCDj, jcje from sptz where ck=? and xh=? order by id desc limit 1", {ck, xh});
        if (rows.rows.empty()) return "none";
        auto& r = rows.rows.front();
        return r[0].decimal_or_zero().fixed(2) + " " + r[1].decimal_or_zero().fixed(6) + " " +
               r[2].decimal_or_zero().fixed(2);
    }

    // "xysl xydj xyje" of the pair's balance row.
    std::string current(const std::string& ck, const std::string& xh) {
        std::string text = stored_figures(ck, xh);
        std::size_t end = 0;
        for (int blanks = 0; blanks < 3 && end != std::string::npos; ++blanks) end = text.find(' ', end + 1);
        return text.substr(0, end);
    }
};

}  // namespace morvantis::testing
