// The rebate-rate window: three lists of rates, the rate add window over a
// tab (stored per goods item, every list read again), modify on an empty
// list, the delete question and the print of each tab.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTabWidget>
#include <filesystem>

#include "basedata/windows/price_list.h"
#include "common/program_folder.h"
#include "finance/rebates/windows/rebate_rates_window.h"
#include "forms/add_modify_window.h"
#include "forms/list_record_actions.h"
#include "forms/rate_add.h"
#include "platform/excel/recording_workbook.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "printing/print_output.h"
#include "printing/windows/print_test_support.h"
#include "support/windows/keys.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

using finance::rebates::RebateRatesWindow;
using Texts = std::vector<std::string>;

// Opens the window through the catalog and supplies the goods that a rate is stored for.
class RebateRateWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        finance::rebates::register_rebate_rate_window(*catalog);
        // Two models of one brand and below one of another. A rate for 恒远 alone must therefore
        // give two rows and leave YS2101 out.
        for (const char* goods : {"HY8001", "HY8002"})
            c().execute("insert into spda (xh, pp, gg, sj) values (?, '恒远', '800x800', 0)", {goods});
        c().execute("insert into spda (xh, pp, sj) values ('YS2101', '雅石', 0)");
    }
    RebateRatesWindow* open() {
        // Goes to the catalog directly and not through a menu entry. A window of another type
        // comes back as nullptr.
        return dynamic_cast<RebateRatesWindow*>(catalog->open(finance::rebates::kRebateRatesWindow));
    }
    // A null counts as 0, and a value that is no whole number gives -1, which no expected count
    // can equal.
    std::int64_t count(const std::string& sql) { return c().scalar(sql).decimal_or_zero().to_int64().value_or(-1); }
};

TEST_P(RebateRateWindowTest, OpensOnceWithThreeListsAndRefusesToModifyAnEmptyOne) {
    auto* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle().toStdString(), "返利率管理");
    EXPECT_EQ(window->lbtitle->text().toStdString(), "演示公司返利率管理");
    ASSERT_EQ(window->SSTab1->count(), 3);
    EXPECT_EQ(window->SSTab1->tabText(0).toStdString(), "供应商返利率");
    EXPECT_EQ(window->SSTab1->tabText(1).toStdString(), "家装公司返利率");
    EXPECT_EQ(window->SSTab1->tabText(2).toStdString(), "经销商返利率");
    EXPECT_EQ(window->SSTab1->currentIndex(), 0);
    EXPECT_EQ(window->grid(0).column_count(), 10);
    // The partner column stands in the same place on the tabs, but its caption names the supplier
    // on the first and the customer on the third.
    EXPECT_EQ(window->grid(0).caption(3).toStdString(), "供应商编码");
    EXPECT_EQ(window->grid(2).caption(3).toStdString(), "客户编码");

    // The two buttons differ on an empty list: modify says there is nothing to modify, delete does
    // nothing and says nothing.
    for (int tab = 0; tab < 3; ++tab) {
        messages->clear();
        EXPECT_EQ(window->grid(tab).row_count(), 0);
        window->modify_record(tab);
        EXPECT_EQ(messages->texts(), Texts{forms::kNothingToModifyMessage});
        messages->clear();
        window->delete_record(tab);
        EXPECT_TRUE(messages->texts().empty());
    }
    // A second opening brings the open window to the front without reading its lists.
    c().execute("insert into gysfll (gysbm, pp, xh) values ('G01', '恒远', 'HY8001')");
    // The same pointer, so no second window was built; the row just inserted stays out of the
    // list.
    EXPECT_EQ(open(), window);
    EXPECT_EQ(window->grid(0).row_count(), 0);
}

TEST_P(RebateRateWindowTest, AddFillsTheGoodsOnEnterStoresPerGoodsItemAndRereadsEveryList) {
    auto* window = open();
    ASSERT_NE(window, nullptr);
    // Stored behind the window's back: shown once the lists are read again.
    c().execute("insert into gysfll (gysbm, pp, xh) values ('G01', '恒远', 'HY8001')");

    // Built over the second tab's list and its table fgsfll. The window is passed as well, and the
    // rate variant gives the add window its own name and its handling of goods.
    forms::AddModifyWindow add(context, forms::AddModifyMode::Add, window->list(1), "fgsfll", window,
                               forms::rate_add_variant());
    ASSERT_TRUE(add.load());
    EXPECT_EQ(add.objectName().toStdString(), forms::kRateAddWindowName);
    EXPECT_EQ(add.windowTitle().toStdString(), "新增窗口");
    auto& text = add.Text1();
    // In this table field 3 is the customer code, 5 the brand and 6 the model. The date fields are
    // left as the window filled them.
    text[3]->setText("K004");
    text[4]->setText("美居家装设计");
    text[7]->setText("0");
    text[8]->setText("50000");
    text[9]->setText("0.02");

    // Enter in 型号 fills the brand; Enter elsewhere starts no lookup.
    text[6]->setText("YS2101");
    press_key(*text[6], Qt::Key_Return);
    settle();
    // The brand comes from the goods row of YS2101 that SetUp stored.
    EXPECT_EQ(text[5]->text().toStdString(), "雅石");
    press_key(*text[3], Qt::Key_Return);
    settle();
    EXPECT_TRUE(messages->shown.empty());

    // Neither brand nor model: refused, the window stays, nothing stored.
    text[5]->clear();
    text[6]->clear();
    // Both fields were emptied again, because the lookup had filled the brand and either of the
    // two would be enough to go on.
    EXPECT_FALSE(add.save());
    EXPECT_EQ(messages->texts(), Texts{basedata::kNoBrandOrModelMessage});
    EXPECT_EQ(count("select count(*) from fgsfll"), 0);

    // A brand alone: one rate per goods model of the brand.
    messages->clear();
    // The model stays empty, so the rate is spread over the goods of the brand: HY8001 and HY8002
    // get one row each.
    text[5]->setText("恒远");
    EXPECT_TRUE(add.save());
    EXPECT_EQ(messages->texts(), Texts{forms::kRecordSavedMessage});
    EXPECT_EQ(count("select count(*) from fgsfll where pp='恒远' and khbm='K004'"), 2);
    EXPECT_EQ(window->grid(1).row_count(), 2);
    // The save went to the second tab, yet the first now shows the row inserted by SQL above. That
    // is what proves that the other lists were read too.
    EXPECT_EQ(window->grid(0).row_count(), 1);
    EXPECT_EQ(window->grid(2).row_count(), 0);
}

TEST_P(RebateRateWindowTest, DeleteNamesTheFirstColumnAndReadsItsListAgain) {
    // The two rows differ in their start date, the first column, so the date in the question tells
    // which of them is about to go.
    c().execute("insert into jxsfll (rq1, rq2, khbm, khmc, pp, xh, chje1, chje2, fdl) values "
                "('2024-01-01', '2024-12-31', 'K001', '城北建材商行', '恒远', 'HY8001', 0, 100, 0.01)");
    c().execute("insert into jxsfll (rq1, rq2, khbm, khmc, pp, xh, chje1, chje2, fdl) values "
                "('2024-07-01', '2024-12-31', 'K001', '城北建材商行', '恒远', 'HY8002', 0, 100, 0.01)");
    auto* window = open();
    ASSERT_NE(window, nullptr);
    window->SSTab1->setCurrentIndex(2);
    // The second row, the one that starts on 2024-07-01.
    window->grid(2).set_current(1, 0);
    messages->answers = {ui::Answer::No};
    window->delete_record(2);
    EXPECT_EQ(messages->texts(), Texts{"确认要删除开始日期:2024-07-01吗?"});
    EXPECT_EQ(count("select count(*) from jxsfll"), 2);

    messages->clear();
    messages->answers = {ui::Answer::Yes};
    // The row is not selected again: after the No the selection still has to be on it.
    window->delete_record(2);
    EXPECT_EQ(count("select count(*) from jxsfll where xh='HY8002'"), 0);
    EXPECT_EQ(window->grid(2).row_count(), 1);
}

TEST_P(RebateRateWindowTest, EachTabPrintsThroughItsOwnTemplateUnderOneTitle) {
    auto* window = open();
    ASSERT_NE(window, nullptr);
    TempFolder folder;
    set_program_folder(folder.path());
    // The real templates are copied in, named after the rate tables of the three tabs.
    for (const char* name : {"gysfll", "fgsfll", "jxsfll"})
        std::filesystem::copy_file(built_program_folder() / (std::string(name) + ".xlsx"),
                                   std::filesystem::path(folder.path()) / (std::string(name) + ".xlsx"));
    printing::ScopedRecordingPrintOutput output;
    excel::ScopedRecordingApplications workbooks;
    for (int tab = 0; tab < 3; ++tab) {
        SCOPED_TRACE(tab);
        EXPECT_TRUE(window->print(tab));
        const std::string opened = workbooks.workbook().path();
        // The file that was opened must carry the name of the tab's own rate table, so a tab
        // printing through a neighbour's template fails here.
        EXPECT_EQ(std::filesystem::path(opened).stem().string(), RebateRatesWindow::kind_of(tab).rate_table);
        auto cells = workbooks.sheet1().cell_texts();
        EXPECT_EQ(cells["A1"], "演示公司返利率管理");
        EXPECT_EQ(cells["D5"].empty(), false);
    }
    // The setting outlives the test and is put back by hand while the temporary folder still
    // exists.
    set_program_folder("");
    EXPECT_TRUE(messages->shown.empty());
    // One print request for each of the three tabs, and no question or message on the way.
    EXPECT_EQ(output->requests.size(), 3u);
}

TEST(RebateRateTemplates, AreInstalled) { expect_templates_installed({"gysfll", "fgsfll", "jxsfll"}); }

INSTANTIATE_TEST_SUITE_P(Engines, RebateRateWindowTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
