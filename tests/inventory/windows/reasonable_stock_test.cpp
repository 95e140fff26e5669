// The reasonable-stock bands of the main warehouse, the operator's
// conditions kept inside the band, and the window opened from its menu entry.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <algorithm>
#include <set>

#include "forms/records/filter_condition.h"
#include "inventory/reasonable_stock.h"
#include "inventory/windows/reasonable_stock_window.h"
#include "orvexa/program_windows.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

using namespace inventory;

// Checks how stock rows sort into shortage, within-limits and surplus bands, first through the
// built select and then through the window. Every test starts from the same eight rows, six in 主仓库
// and two in 分仓库. The select tests compare the 型号 values as sets, so row order does not count. The
// window tests must register the program windows before running the menu function, and then fetch
// the opened window from the registry.
class ReasonableStockTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // goods, warehouse, quantity, lower, upper (nullptr: empty)
        struct Row {
            const char *xh, *ck, *xysl, *kcxx, *kcsx;
        };
        // The quantities sit on the edges: 4 is just under the lower limit 5, 5 and 20 equal the
        // limits, and 21 is just over 20. The 分仓库 rows repeat 4 and 21, so a select that dropped
        // the warehouse test would return OS4 and OP21 as well.
        const Row rows[] = {
            {"S4", "主仓库", "4", "5", "20"},   {"W5", "主仓库", "5", "5", "20"},
            {"W20", "主仓库", "20", "5", "20"}, {"P21", "主仓库", "21", "5", "20"},
            {"NUL", "主仓库", "3", nullptr, nullptr},
            {"BOTH", "主仓库", "5", "10", "2"},  // upper below lower: short and in surplus
            {"OS4", "分仓库", "4", "5", "20"},   {"OP21", "分仓库", "21", "5", "20"},
        };
        for (auto& r : rows) {
            // An empty limit is stored as an empty value, not as 0; with 0 as its upper limit, NUL
            // at quantity 3 would count as surplus.
            auto limit = [](const char* v) { return v ? db::Value(Decimal::from(v)) : db::Value(); };
            c().insert_row("spdamx", {{"ck", r.ck}, {"xh", r.xh}, {"pp", std::string("恒远")},
                                      {"xysl", Decimal::from(r.xysl)}, {"kcxx", limit(r.kcxx)},
                                      {"kcsx", limit(r.kcsx)}});
        }
    }
    // Looks the 型号 column up by its name, because the select mode decides which columns come back
    // and where they stand.
    std::set<std::string> goods_of(const metadata::SqlCondition& select) {
        std::set<std::string> out;
        auto result = c().query(select.text, select.params);
        std::size_t column = 0;
        while (column < result.columns.size() && result.columns[column].name != "型号") ++column;
        for (auto& r : result.rows) out.insert(r.at(column).text());
        return out;
    }
    std::set<std::string> band(StockBand b, const metadata::SqlCondition& condition = {},
                               metadata::SelectMode mode = metadata::SelectMode::Shown) {
        return goods_of(reasonable_stock_select(c(), b, mode, condition));
    }
    // A joiner belongs to the row below it: joiners[2] links row 3 to whatever used row comes
    // before it.
    metadata::SqlCondition condition(const std::vector<forms::QueryRow>& rows, const std::vector<std::string>& joiners) {
        forms::ConditionBuilder builder(c(), "spdamx");
        return builder.build(rows, joiners).where;
    }
    using Goods = std::set<std::string>;
};

TEST_P(ReasonableStockTest, BandsOfTheMainWarehouseAgainstEachRowsLimits) {
    // BOTH holds 5 against limits 10 and 2, so it is under one and over the other and shows up in
    // two bands. NUL has no limits and appears in none.
    EXPECT_EQ(band(StockBand::Shortage), (Goods{"S4", "BOTH"}));
    // The limits themselves count as inside: 5 and 20 both pass for 5 to 20.
    EXPECT_EQ(band(StockBand::WithinLimits), (Goods{"W5", "W20"}));
    EXPECT_EQ(band(StockBand::Surplus), (Goods{"P21", "BOTH"}));
    // Every column once filtered, the limits among them.
    auto all = c().query(reasonable_stock_select(c(), StockBand::Surplus, metadata::SelectMode::All, {}).text,
                         {std::string(kMainWarehouse)});
    EXPECT_TRUE(std::any_of(all.columns.begin(), all.columns.end(), [](auto& col) { return col.name == "库存上限"; }));

    EXPECT_EQ(stock_band_named(" 合理商品 ")->band, StockBand::WithinLimits);
    // An unknown name gives nullptr, so a caller has to test the result before using it.
    EXPECT_EQ(stock_band_named("其它"), nullptr);
    EXPECT_EQ(std::string(stock_band(StockBand::Shortage).print_suffix), "商品合理库存分析(缺货情况)");
}

TEST_P(ReasonableStockTest, TheOperatorsConditionStaysInsideTheBand) {
    using forms::QueryRow;
    // An "or" between two rows must not reach the other warehouse's
    // shortage (OS4) or the main warehouse's other bands.
    auto either = condition({{"型号", "=", "S4"}, {"型号", "=", "OS4"}, {"", "=", ""}, {"型号", "=", "W5"}},
                            {"or", "and", "or"});
    // The condition matches S4, OS4 and W5, its blank third row being skipped. The shortage band
    // then drops OS4 for its warehouse and W5 for its quantity of 5.
    EXPECT_EQ(band(StockBand::Shortage, either, metadata::SelectMode::All), (Goods{"S4"}));
    EXPECT_EQ(band(StockBand::WithinLimits, either, metadata::SelectMode::All), (Goods{"W5"}));
    // A typed value is a value, never SQL.
    auto injected = condition({{"型号", "=", "x' or '1'='1"}}, {});
    // The whole typed text is compared with 型号, and no row has that name. Spliced into the SQL,
    // its "or" would have matched the band's rows.
    EXPECT_EQ(band(StockBand::Shortage, injected, metadata::SelectMode::All), (Goods{}));
    // A number row, and a LIKE.
    auto numbers = condition({{"现有数量", ">", "4.5"}, {"型号", "%", "B%"}}, {"and"});
    // S4 fails because 4 is not above 4.5; BOTH passes with 5 and also begins with B.
    EXPECT_EQ(band(StockBand::Shortage, numbers, metadata::SelectMode::All), (Goods{"BOTH"}));
}

TEST_P(ReasonableStockTest, WindowOpensFromItsMenuEntryAndFiltersTheNamedTab) {
    orvexa::register_program_windows(*catalog);
    ASSERT_TRUE(catalog->run_function("合理库存", "frmhlkc"));
    auto* window = dynamic_cast<ReasonableStockWindow*>(catalog->registry().find("frmhlkc"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_EQ(window->lbtitle->text().toStdString(), "演示公司合理库存");
    EXPECT_EQ(window->SSTab1->count(), 3);
    EXPECT_EQ(window->SSTab1->tabText(2).toStdString(), "过剩商品");
    // All three tabs are filled on opening, before any condition is applied.
    EXPECT_EQ(window->grid(StockBand::Shortage).row_count(), 2);
    EXPECT_EQ(window->grid(StockBand::WithinLimits).row_count(), 2);
    EXPECT_EQ(window->grid(StockBand::Surplus).row_count(), 2);
    EXPECT_TRUE(window->Picture1->isHidden());

    // Rows 0 and 3 joined by the last joiner; row 1 has a field but no
    // value and is ignored without a message; row 2's value is no number.
    auto& f = *window->filter;
    auto choose = [](QComboBox* box, const char* text) { box->setCurrentText(QString::fromUtf8(text)); };
    // The band named here is the one apply_conditions later filters, since that call takes no band
    // itself.
    window->show_conditions(StockBand::WithinLimits);
    EXPECT_FALSE(window->Picture1->isHidden());
    EXPECT_EQ(window->Lcxlb->text().toStdString(), "合理商品");
    choose(f.Combo1[0], "型号");
    f.Text1[0]->setText("W5");
    choose(f.Combo1[1], "品牌");
    choose(f.Combo1[2], "现有数量");
    f.Text1[2]->setText("many");
    choose(f.Combo1[3], "型号");
    f.Text1[3]->setText("W20");
    // With rows 1 and 2 left out, this joiner links W5 to W20, so "or" keeps both rows.
    choose(f.Combo3[2], "or");
    window->apply_conditions();
    EXPECT_TRUE(window->Picture1->isHidden());
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"现有数量:字段的数据不符，查询/统计条件被忽略！"});
    EXPECT_EQ(window->grid(StockBand::WithinLimits).row_count(), 2);
    EXPECT_EQ(window->grid(StockBand::Shortage).row_count(), 2);  // other tabs as they were
    choose(f.Combo3[2], "and");
    window->apply_conditions();
    // No single row can be W5 and W20 at once, so "and" empties the tab.
    EXPECT_EQ(window->grid(StockBand::WithinLimits).row_count(), 0);

    // Cleared rows bring the tab back to its band; cancel changes nothing.
    for (auto* box : f.Text1) box->clear();
    // Applying hid the panel, so it is shown again before the next run.
    window->show_conditions(StockBand::WithinLimits);
    window->apply_conditions();
    EXPECT_EQ(window->grid(StockBand::WithinLimits).row_count(), 2);
    window->show_conditions(StockBand::Surplus);
    f.Text1[0]->setText("P21");
    window->hide_conditions();
    EXPECT_TRUE(window->Picture1->isHidden());
    // P21 and BOTH both remain, because the typed value was never applied.
    EXPECT_EQ(window->grid(StockBand::Surplus).row_count(), 2);

    // Printing needs its own right.
    messages->clear();
    // The user changes while the window is open, so the refusal shows that the right is checked at
    // printing.
    context.current_user = "王五";
    EXPECT_FALSE(window->print(StockBand::Shortage));
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"对不起，你没有进入本功能的权限！"});
}

TEST_P(ReasonableStockTest, WithoutAMainWarehouseTheWindowSaysSoOnce) {
    EXPECT_TRUE(main_warehouse_exists(c()));  // its stock rows
    c().execute("delete from spdamx where ck = ?", {std::string(kMainWarehouse)});
    EXPECT_FALSE(main_warehouse_exists(c()));
    c().execute("insert into ckda (ckbm, CKMC) values ('01', '主仓库')");
    EXPECT_TRUE(main_warehouse_exists(c()));  // a warehouse with no stock yet
    // The 主仓库 entry has to go too, or main_warehouse_exists would still find it and the window
    // would open without the message.
    c().execute("delete from ckda");

    orvexa::register_program_windows(*catalog);
    ASSERT_TRUE(catalog->run_function("合理库存", "frmhlkc"));
    auto* window = dynamic_cast<ReasonableStockWindow*>(catalog->registry().find("frmhlkc"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(messages->texts(), std::vector<std::string>{kNoMainWarehouseMessage});
    // OS4 and OP21 are still in the table, yet no band falls back to another warehouse.
    for (const StockBandInfo& info : stock_bands()) EXPECT_EQ(window->grid(info.band).row_count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, ReasonableStockTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
