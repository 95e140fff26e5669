// The replay of one pair's stock ledger on both engines: after a day of
// every movement kind the replay of every pair ends on the balance the
// postings stored, and writes the running balances it went through.
#include "inventory/inventory_test_support.h"
#include "inventory/stock_replay.h"

namespace morvantis::testing {
namespace {

class StockReplayTest : public InventoryTest {};

TEST_P(StockReplayTest, EveryPairReplaysToItsStoredBalanceAndKeepsItsRunningBalances) {
    post_a_day();
    auto all = pairs();
    ASSERT_EQ(all.size(), 9u);
    for (auto& [ck, xh] : all) {
        SCOPED_TRACE(ck + " " + xh);
        auto result = inventory::replay_stock_ledger(c(), ck, xh);
        const auto& b = result.balance;
        EXPECT_EQ(b.xysl.fixed(2) + " " + b.xydj.fixed(6) + " " + b.xyje.fixed(2) + " " + b.sl1.fixed(2) + " " +
                      b.je1.fixed(2) + " " + b.sl2.fixed(2) + " " + b.je2.fixed(2),
                  stored_figures(ck, xh));
        EXPECT_EQ(last_running(ck, xh), current(ck, xh));
        EXPECT_EQ(result.rows, std::stoll(text_of("select count(*) from sptz where ck=? and xh=?", {ck, xh})));
    }
    // The count on two rows adds up, and the issue after it goes out at the counted cost.
    EXPECT_EQ(stored_figures("总仓", "B2"), "13.00 2.142857 27.86 1.00 -2.50 8.00 19.64");
    auto b2 = c().query("select zy, jcsl, JCDj, jcje from sptz where ck='总仓' and xh='B2' order by id");
    std::vector<std::string> running;
    for (auto& r : b2.rows)
        running.push_back(r[0].text() + " " + r[1].decimal_or_zero().fixed(2) + " " + r[2].decimal_or_zero().fixed(6) +
                          " " + r[3].decimal_or_zero().fixed(2));
    EXPECT_EQ(running, (std::vector<std::string>{"期初库存 20.00 2.500000 50.00", "调拨调出 16.00 2.500000 40.00",
                                                 "组装材料 13.00 2.500000 32.50", "盘点表 10.00 2.000000 20.00",
                                                 "盘点表 14.00 2.142857 30.00", "出仓蓝单 13.00 2.142857 27.86"}));

    // Again: the same figures, nothing written.
    auto before = table_rows("sptz");
    for (auto& [ck, xh] : all) EXPECT_EQ(inventory::replay_stock_ledger(c(), ck, xh).rewritten, 0);
    EXPECT_EQ(table_rows("sptz"), before);
}

TEST_P(StockReplayTest, ThePairIsBoundAndFoundAsTheDatabaseComparesNames) {
    open_stock("O'Neil 仓", "ab1", "2", "5", "10");
    make_document(kStockOut, "C1", "出仓单", "O'Neil 仓", "2024-03-01", {{"ab1", "1", "9", "9"}});
    post_stock_document(c(), kStockOut, "C1");
    open_stock("总仓", "AB1", "7", "1", "7");

    auto result = inventory::replay_stock_ledger(c(), " O'Neil 仓 ", "AB1 ");
    EXPECT_EQ(result.rows, 2);
    EXPECT_EQ(result.rewritten, 1);
    EXPECT_EQ(result.balance.xysl.fixed(2) + " " + result.balance.xyje.fixed(2), "1.00 5.00");
    EXPECT_EQ(last_running("O'Neil 仓", "ab1"), "1.00 5.000000 5.00");
    EXPECT_EQ(last_running("总仓", "AB1"), "7.00 1.000000 7.00");

    // A pair without ledger rows: nothing written, all 0.
    auto before = table_rows("sptz");
    auto none = inventory::replay_stock_ledger(c(), "总仓", "ZZ' or '1'='1");
    EXPECT_EQ(none.rows, 0);
    EXPECT_EQ(none.balance, stock::Balance{});
    EXPECT_EQ(table_rows("sptz"), before);
}

INSTANTIATE_TEST_SUITE_P(Engines, StockReplayTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
