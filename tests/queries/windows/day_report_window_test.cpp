// The two day-report windows, opened through their menu entries: the
// refresh from the window's day and brands with its messages, the grid
// under the new headings, the day put back at a resize, and the prints
// through the recording workbook after their rights.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QResizeEvent>
#include <filesystem>

#include "common/text.h"
#include "orvexa/program_windows.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_button.h"
#include "printing/print_output.h"
#include "printing/windows/print_test_support.h"
#include "printing/report_signature.h"
#include "queries/windows/cash_day_report_window.h"
#include "queries/windows/sales_day_report_window.h"
#include "session/window_catalog.h"
#include "support/windows/menu_entries.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

using queries::CashDayReportWindow;
using queries::SalesDayReportWindow;

class DayReportWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Must run before open(), which finds its window by name through this catalog.
        orvexa::register_program_windows(*catalog);
        c().execute("insert into ccd1 (dh, rq, jhxs, rzzt, jsfs, zje) values ('D1', '2024-03-05', '正常出库', '已入帐', '赊销', 900)");
        // SQL doubles the quote: the stored brand is A B'C, with a blank and a quote in it, and
        // together with the 300 of brand B it makes up the header's 900.
        c().execute("insert into ccd2 (dh, rq, jhxs, rzzt, pp, je) values ('D1', '2024-03-05', '正常出库', '已入帐', 'A B''C', 600)");
        c().execute("insert into ccd2 (dh, rq, jhxs, rzzt, pp, je) values ('D1', '2024-03-05', '正常出库', '已入帐', 'B', 300)");
        // Dated before the reported day, so it reaches the report as the previous day's balance of
        // 1000.
        c().execute("insert into cnz (rq, lb, je) values ('2024-03-01', '期初', 1000)");
        // The category lacks one character of the fixed heading 收现金进帐, so the refresh has to name
        // it in a message, while its 50 still counts in the balance.
        c().execute("insert into cnz (rq, lb, je) values ('2024-03-05', '收现进帐', 50)");
    }
    // Opens the window as the menu does, with the entry's own right, window name and modality.
    // Null comes back for an unknown entry, a run that fails or a window of another class, so
    // callers assert the result before using it.
    template <class Window>
    Window* open(const char* entry_name) {
        const shell::MenuEntry* entry = find_menu_entry(entry_name);
        if (!entry) return nullptr;
        if (!catalog->run_function(entry->right, entry->window, entry->modal)) return nullptr;
        return dynamic_cast<Window*>(catalog->registry().find(entry->window));
    }
    static std::vector<std::string> captions(const ui::Grid& grid) {
        std::vector<std::string> out;
        for (int k = 0; k < grid.column_count(); ++k) out.push_back(grid.caption(k).toStdString());
        return out;
    }
    static std::vector<std::string> row_texts(const ui::Grid& grid, int row) {
        std::vector<std::string> out;
        for (int k = 0; k < grid.column_count(); ++k) out.push_back(grid.text(row, k).trimmed().toStdString());
        return out;
    }
};

TEST_P(DayReportWindowTest, TheSalesRefreshShowsTheFiguresUnderTheBrandsAndKeepsTheListsOnce) {
    auto* window = open<SalesDayReportWindow>("XSDAYREPORT");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->lbtitle->text().toStdString(), "演示公司销售日报表");
    EXPECT_EQ(window->Combo1->count(), 2);

    // A blank counts as no brand chosen even though the second list is filled; the single message
    // shows that the refresh stopped there.
    window->Combo1->setCurrentText(" ");
    window->Combo2->setCurrentText("B");
    window->refresh_button->pressed();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"请选择需要统计的商品。"});

    messages->clear();
    window->set_day({2024, 3, 5});
    window->Combo1->setCurrentText("A B'C");
    window->refresh_button->pressed();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"数据更新完成！"});
    // The brand headings follow the order of the two lists; B is still chosen from the refused
    // refresh above.
    EXPECT_EQ(captions(*window->vsgrid1), (std::vector<std::string>{"项目", "销售金额", "赊销金额", "A B'C", "B"}));
    ASSERT_EQ(window->vsgrid1->row_count(), 2);
    const auto day = row_texts(*window->vsgrid1, 0);
    EXPECT_EQ(day.front(), "本日");
    // Column 1 is the day's sales, 600 + 300, and column 3 the first brand's 600. Comparing as
    // decimals leaves the number format open.
    EXPECT_EQ(Decimal::from(day[1]), Decimal(900));
    EXPECT_EQ(Decimal::from(day[3]), Decimal(600));
    EXPECT_EQ(row_texts(*window->vsgrid1, 1).front(), "累计");
    // Still two, as on opening: a refresh must not append the brands a second time.
    EXPECT_EQ(window->Combo1->count(), 2);
    EXPECT_EQ(window->Combo2->count(), 2);
    EXPECT_EQ(window->Combo1->currentText().toStdString(), "A B'C");

    // A resize puts the working date back.
    window->set_day({2024, 1, 1});
    // Old and new size are equal because the event itself is what matters. sendEvent handles it
    // before returning, so the day can be checked at once.
    QResizeEvent resize(window->size(), window->size());
    QCoreApplication::sendEvent(window, &resize);
    EXPECT_EQ(window->day(), context.work_date);
}

TEST_P(DayReportWindowTest, TheCashRefreshShowsItsFixedColumnsAndNamesTheOddCategory) {
    auto* window = open<CashDayReportWindow>("SZRBB");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->lbtitle->text().toStdString(), "演示公司收支日报表");
    EXPECT_EQ(captions(*window->vsgrid1),
              (std::vector<std::string>{"项目", "上日余额", "收现金进帐", "收支票进帐", "收员工还款", "付公司款",
                                        "付供应商款", "付费用开支", "付员工借款", "余额"}));
    window->set_day({2024, 3, 5});
    window->refresh_button->pressed();
    // The completion message comes first and the odd category second, so the refresh finishes in
    // spite of it.
    ASSERT_EQ(messages->texts().size(), 2u);
    EXPECT_EQ(messages->texts()[0], "重建完成！");
    EXPECT_NE(messages->texts()[1].find("收现进帐"), std::string::npos);
    const auto day = row_texts(*window->vsgrid1, 0);
    EXPECT_EQ(Decimal::from(day[1]), Decimal(1000));
    // 1000 carried over plus the 50 of the category named in the message.
    EXPECT_EQ(Decimal::from(day.back()), Decimal(1050));
}

class DayReportPrintTest : public RecordedPrintFixture<DayReportWindowTest> {
protected:
    std::vector<std::string> stub_templates() const override { return {"xsdayreport.xlsx", "szdayreport.xlsx"}; }
};

TEST_P(DayReportPrintTest, EachReportPrintsItsGridAsShownWithTheSignatureAfterItsRight) {
    auto* sales = open<SalesDayReportWindow>("XSDAYREPORT");
    ASSERT_NE(sales, nullptr);
    // Printed without a refresh, so the sheet must carry the grid as the window opened it, down to
    // the brand heading checked in D5.
    ASSERT_TRUE(sales->print());
    EXPECT_EQ(std::filesystem::path(workbooks.workbook().path()).filename(), "xsdayreport.xlsx");
    auto texts = workbooks.sheet1().cell_texts();
    EXPECT_EQ(texts["A1"], "演示公司销售日报表");
    EXPECT_EQ(texts["A5"], "项目");
    EXPECT_EQ(texts["D5"], "品牌一");
    EXPECT_EQ(texts["A6"], "本日");
    // Headings stand in row 5 and the two grid rows in 6 and 7, which puts the signature in row 8
    // with no totals row between.
    EXPECT_EQ(texts["A8"], printing::kReportSignatureLine);
    EXPECT_FALSE(cell_holds("合计"));

    auto* cash = open<CashDayReportWindow>("SZRBB");
    ASSERT_NE(cash, nullptr);
    ASSERT_TRUE(cash->print());
    EXPECT_EQ(std::filesystem::path(workbooks.workbook().path()).filename(), "szdayreport.xlsx");
    texts = workbooks.sheet1().cell_texts();
    EXPECT_EQ(texts["A1"], "演示公司收支日报表");
    EXPECT_EQ(texts["J5"], "余额");
    EXPECT_EQ(texts["A8"], printing::kReportSignatureLine);
    EXPECT_EQ(output->requests.size(), 2u);
    EXPECT_TRUE(messages->shown.empty());

    // Both windows are already open here, so the right is tested again at each print. A refused
    // print adds a message but no output request, and the count stays at 2.
    context.current_user = "王五";
    EXPECT_FALSE(sales->print());
    EXPECT_FALSE(cash->print());
    EXPECT_EQ(messages->texts(),
              (std::vector<std::string>{"对不起，你没有进入本功能的权限！", "对不起，你没有进入本功能的权限！"}));
    EXPECT_EQ(output->requests.size(), 2u);
}

// The headings are the brands exactly as typed, however long (within the
// heading's 40 characters) and whatever their letters, on screen and in
// print; lines count for a brand whatever their letter case; the day row
// stands first even where the table keeps the rows in another order.
TEST_P(DayReportPrintTest, HeadingsAreTheBrandsAsTypedAndTheDayRowComesFirst) {
    // Thirty characters but ninety bytes in UTF-8, so a limit of 40 counted in bytes would cut it.
    const std::string long_brand = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十";
    c().execute("insert into ccd2 (dh, rq, jhxs, rzzt, pp, je) values ('D1', '2024-03-05', '正常出库', '已入帐', 'tcl', 70)");
    c().execute("insert into ccd2 (dh, rq, jhxs, rzzt, pp, je) values ('D1', '2024-03-05', '正常出库', '已入帐', ' TCL', 5)");
    // A row written last is read last where the engine keeps no order.
    c().execute("update xsrbb set xm = xm where xm = '本日'");
    // The cash window below is not refreshed, so its day row has to come first from the stored
    // rows alone.
    c().execute("update szrbb set xm = xm where xm = '本日'");

    auto* sales = open<SalesDayReportWindow>("XSDAYREPORT");
    ASSERT_NE(sales, nullptr);
    sales->set_day({2024, 3, 5});
    sales->Combo1->setCurrentText("TCL");
    sales->Combo2->setCurrentText(QString::fromStdString(long_brand));
    sales->refresh_button->pressed();
    EXPECT_EQ(captions(*sales->vsgrid1),
              (std::vector<std::string>{"项目", "销售金额", "赊销金额", "TCL", long_brand}));
    ASSERT_EQ(sales->vsgrid1->row_count(), 2);
    EXPECT_EQ(row_texts(*sales->vsgrid1, 0).front(), "本日");
    // 70 for tcl plus 5 for the brand stored with a leading blank: both count under the heading
    // TCL.
    EXPECT_EQ(Decimal::from(row_texts(*sales->vsgrid1, 0)[3]), Decimal(75));
    ASSERT_TRUE(sales->print());
    auto texts = workbooks.sheet1().cell_texts();
    EXPECT_EQ(texts["D5"], "TCL");
    EXPECT_EQ(texts["E5"], long_brand);
    EXPECT_EQ(texts["A6"], "本日");

    // A double quote would end a quoted SQL identifier early, so this heading shows whether the
    // brand is handled as plain text.
    sales->Combo1->setCurrentText("A\"B");
    sales->Combo2->setCurrentText("M分销商");
    sales->refresh_button->pressed();
    EXPECT_EQ(captions(*sales->vsgrid1), (std::vector<std::string>{"项目", "销售金额", "赊销金额", "A\"B", "M分销商"}));

    auto* cash = open<CashDayReportWindow>("SZRBB");
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(row_texts(*cash->vsgrid1, 0).front(), "本日");
    ASSERT_TRUE(cash->print());
    EXPECT_EQ(workbooks.sheet1().cell_texts()["A6"], "本日");
}

TEST(DayReportTemplates, BothTemplatesAreInstalled) { expect_templates_installed({"xsdayreport", "szdayreport"}); }

// Each suite needs its own instantiation, although one fixture derives from the other.
INSTANTIATE_TEST_SUITE_P(Engines, DayReportWindowTest, EngineValues(), EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, DayReportPrintTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
