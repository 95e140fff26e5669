// The slow-moving stock report: the stock of 积压仓 by model with its share
// of the model's stock in all warehouses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ledger/statements/slow_stock_report.h"
#include "pivot_test_support.h"

namespace morvantis::testing {
namespace {

using ledger::statements::refresh_slow_stock;
using ::testing::ElementsAre;

class SlowStockTest : public BusinessReportTest {
protected:
    void stock(const char* warehouse, const char* model, const char* quantity) {
        c().insert_row("spdamx", {{"ck", warehouse},
                                  {"xh", model},
                                  {"pp", "PA"},
                                  {"SH", "S1"},
                                  {"JB", "一级"},
                                  {"GG", "600*600"},
                                  {"DW", "片"},
                                  {"xysl", Decimal::from(quantity)},
                                  {"xydj", Decimal::from("2.5")},
                                  {"xyje", Decimal::from(quantity) * Decimal::from("2.5")}});
    }
    std::vector<std::string> report() {
        return rows_of("select pp, xh, sh, jb, gg, dw, sl, dj, je, bzhong, clyj from jyb order by xh", 2);
    }
    ledger::statements::RefreshOutcome refresh() {
        return refresh_slow_stock(c(), [](const std::string&) {});
    }
};

TEST_P(SlowStockTest, SharesOfTheModelsStock) {
    c().insert_row("jyb", {{"xh", "OLD"}, {"clyj", "处理掉"}});  // a previous result goes
    stock("积压仓", "M1", "5");
    stock("主仓", "m1", "15");  // the same model, letter case aside
    stock("积压仓", "M2", "3");  // held only here
    stock("积压仓", "M3", "4");
    stock("主仓", "M3", "-4");   // sums to 0: keeps 0.00
    stock("积压仓", "M4", "0");  // listed with 0.00
    stock("主仓", "M5", "9");    // not in 积压仓: not listed
    stock("积压仓", "M'6", "2");
    stock("主仓", "M'6", "-6");  // a negative stock elsewhere: the share turns negative

    auto outcome = refresh();
    EXPECT_EQ(outcome.done_message, "数据重建完成。");
    EXPECT_THAT(report(), ElementsAre("PA|M'6|S1|一级|600*600|片|2.00|2.50|5.00|-0.50|",
                                      "PA|M1|S1|一级|600*600|片|5.00|2.50|12.50|0.25|",
                                      "PA|M2|S1|一级|600*600|片|3.00|2.50|7.50|1.00|",
                                      "PA|M3|S1|一级|600*600|片|4.00|2.50|10.00|0.00|",
                                      "PA|M4|S1|一级|600*600|片|0.00|2.50|0.00|0.00|"));
}

TEST_P(SlowStockTest, NothingInTheWarehouseEmptiesTheReport) {
    c().insert_row("jyb", {{"xh", "OLD"}});
    stock("主仓", "M1", "5");
    EXPECT_EQ(refresh().done_message, "数据重建完成。");
    EXPECT_THAT(report(), ElementsAre());
}

INSTANTIATE_TEST_SUITE_P(Engines, SlowStockTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
