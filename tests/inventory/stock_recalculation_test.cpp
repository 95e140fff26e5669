// The stock recalculation on both engines: it gives back exactly the
// balances the postings stored, writes every ledger row's running balance,
// touches no other column, changes nothing when run again, and a cancel or
// a failure leaves every pair done or untouched.
#include "inventory/inventory_test_support.h"
#include "inventory/stock_recalculation.h"
#include "inventory/stock_replay.h"

namespace morvantis::testing {
namespace {

class StockRecalculationTest : public InventoryTest {
protected:
    // Current figures nobody could mistake for right ones; running balances cleared.
    void scramble() {
        c().execute("update spdamx set xysl=987.65, xydj=4.321, xyje=-5");
        c().execute("update sptz set jcsl=0, JCDj=0, jcje=0 where zy<>'期初库存' and zy<>'盘点表'");
    }
    // Every balance row without its current figures, as text.
    std::vector<std::string> other_columns() {
        std::vector<std::string> out;
        for (auto& r : c().query("select ck, xh, pp, QCSL, QCDJ, qcje, sl1, je1, sl2, je2, rq, flag, KCXX, KCSX "
                                 "from spdamx order by id")
                           .rows) {
            std::string text;
            for (auto& v : r) text += v.text() + "|";
            out.push_back(text);
        }
        return out;
    }
    // "jcsl JCDj jcje" of every ledger row, in `id` order.
    std::vector<std::string> running() {
        std::vector<std::string> out;
        for (auto& r : c().query("select jcsl, JCDj, jcje from sptz order by id").rows)
            out.push_back(r[0].decimal_or_zero().fixed(2) + " " + r[1].decimal_or_zero().fixed(6) + " " +
                          r[2].decimal_or_zero().fixed(2));
        return out;
    }
    // The running balances as the replay of each pair gives them.
    std::vector<std::string> replayed_running() {
        for (auto& [ck, xh] : pairs()) inventory::replay_stock_ledger(c(), ck, xh);
        return running();
    }
};

TEST_P(StockRecalculationTest, ADayOfMixedDocumentsComesBackToTheBalancesPostingStored) {
    post_a_day();
    // A balance row that no movement reached, and one stored in another
    // spelling of a pair that has rows.
    set_balance("分仓", "K9", "3", "2", "6");
    set_balance("总仓 ", "a1", "1", "1", "1");
    auto posted = current_figures();
    auto others = other_columns();
    auto expected_running = replayed_running();
    scramble();

    // Groups of two balance rows: pairs meet group boundaries.
    std::vector<std::pair<std::int64_t, std::int64_t>> steps;
    auto result = inventory::recalculate_stock_balances(
        c(), [&](std::int64_t done, std::int64_t total) { steps.emplace_back(done, total); return true; }, 2);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.balance_rows, 11);
    EXPECT_EQ(result.balance_rows_changed, 11);
    EXPECT_EQ(result.ledger_rows, std::stoll(text_of("select count(*) from sptz")));

    posted[9] = "0.00 0.000000 0.00";  // 分仓 K9
    posted[10] = posted[0];            // 总仓 A1 again
    EXPECT_EQ(current_figures(), posted);
    EXPECT_EQ(other_columns(), others);
    EXPECT_EQ(running(), expected_running);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), std::make_pair(std::int64_t{0}, std::int64_t{11}));
    EXPECT_EQ(steps.back(), std::make_pair(std::int64_t{11}, std::int64_t{11}));
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_LT(steps[i - 1].first, steps[i].first);

    // Again, in one group: nothing to change.
    auto ledger_before = table_rows("sptz");
    auto balances_before = table_rows("spdamx");
    result = inventory::recalculate_stock_balances(c());
    EXPECT_EQ(result.balance_rows, 11);
    EXPECT_EQ(result.balance_rows_changed, 0);
    EXPECT_EQ(result.ledger_rows_changed, 0);
    EXPECT_EQ(table_rows("sptz"), ledger_before);
    EXPECT_EQ(table_rows("spdamx"), balances_before);
}

TEST_P(StockRecalculationTest, ACancelHalfWayLeavesEveryPairDoneOrUntouched) {
    // Six pairs of three rows each; goods model order is the walk's order.
    for (const char* xh : {"G1", "G2", "G3", "G4", "G5", "G6"}) {
        open_stock("总仓", xh, "10", "2", "20");
        c().insert_row("sptz", {{"ck", "总仓"}, {"zy", "入库蓝单"}, {"xh", xh}, {"sl", Decimal(5)}, {"je", Decimal(40)}});
        c().insert_row("sptz", {{"ck", "总仓"}, {"zy", "出仓蓝单"}, {"xh", xh}, {"sl", Decimal(3)}, {"je", Decimal(0)}});
    }
    scramble();
    auto scrambled_running = running();

    auto result = inventory::recalculate_stock_balances(
        c(), [](std::int64_t done, std::int64_t) { return done < 3; }, 2);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.balance_rows, 4);
    auto figures = current_figures();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(figures[i], i < 4 ? "12.00 4.000000 48.00" : "987.65 4.321000 -5.00");
        EXPECT_EQ(running()[3 * i + 2], i < 4 ? "12.00 4.000000 48.00" : scrambled_running[3 * i + 2]);
    }

    // Cancelled at once: nothing at all.
    EXPECT_TRUE(inventory::recalculate_stock_balances(c(), [](std::int64_t, std::int64_t) { return false; }).cancelled);
    EXPECT_EQ(current_figures(), figures);

    // Run again: the rest is done too.
    EXPECT_FALSE(inventory::recalculate_stock_balances(c()).cancelled);
    EXPECT_EQ(current_figures(), std::vector<std::string>(6, "12.00 4.000000 48.00"));
}

TEST_P(StockRecalculationTest, AFailureRollsBackItsGroupAndAnotherRunCompletes) {
    for (const char* xh : {"G1", "G2", "G3"}) open_stock("总仓", xh, "10", "2", "20");
    // G3's receipts add up to more than a quantity column keeps.
    for (int i = 0; i < 2; ++i)
        c().insert_row("sptz", {{"ck", "总仓"},
                                {"zy", "入库蓝单"},
                                {"xh", "G3"},
                                {"sl", Decimal::from("6000000000000")},
                                {"je", Decimal(1)}});
    scramble();
    EXPECT_THROW(inventory::recalculate_stock_balances(c(), {}, 2), db::DbError);
    auto figures = current_figures();
    EXPECT_EQ(figures[0], "10.00 2.000000 20.00");
    EXPECT_EQ(figures[1], "10.00 2.000000 20.00");
    EXPECT_EQ(figures[2], "987.65 4.321000 -5.00");
    EXPECT_EQ(running().back(), "0.00 0.000000 0.00");

    c().execute("delete from sptz where xh='G3' and zy='入库蓝单'");
    inventory::recalculate_stock_balances(c(), {}, 2);
    EXPECT_EQ(current_figures(), std::vector<std::string>(3, "10.00 2.000000 20.00"));
}

TEST_P(StockRecalculationTest, EveryRunningBalanceOfALongLedgerIsWritten) {
    open_stock("总仓", "G1", "0", "0", "0");
    std::vector<db::Row> rows;
    for (int i = 1; i <= 600; ++i) rows.push_back({"总仓", "入库蓝单", "G1", Decimal(1), Decimal(i)});
    c().insert_rows("sptz", {"ck", "zy", "xh", "sl", "je"}, std::move(rows));
    auto result = inventory::recalculate_stock_balances(c());
    EXPECT_EQ(result.ledger_rows_changed, 600);
    auto written = running();
    ASSERT_EQ(written.size(), 601u);
    // After receipt k: k units worth 1 + 2 + ... + k.
    for (int k : {1, 249, 250, 251, 500, 501, 600}) {
        Decimal amount(k * (k + 1) / 2);
        EXPECT_EQ(written[k], Decimal(k).fixed(2) + " " + amount.divided(Decimal(k), 6)->fixed(6) + " " + amount.fixed(2));
    }
    EXPECT_EQ(current("总仓", "G1"), "600.00 300.500000 180300.00");
}

INSTANTIATE_TEST_SUITE_P(Engines, StockRecalculationTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
