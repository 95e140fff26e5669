// The report window opened from its menu entry: the list, a stored result
// shown by the double-click with its boxes, a refresh through its service
// (progress, result, boxes, messages, the title following it), a failed
// refresh keeping the old result, the print of what is shown.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <array>
#include <filesystem>
#include <fstream>

#include "common/program_folder.h"
#include "common/text.h"
#include "ledger/statements/windows/report_settings_window.h"
#include "ledger/statements/windows/report_window.h"
#include "orvexa/program_windows.h"
#include "platform/excel/recording_workbook.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/progress_panel.h"
#include "platform/ui/window_action.h"
#include "printing/print_output.h"
#include "printing/windows/print_test_support.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

using namespace ledger::statements;

class ReportWindowTest : public WindowTest {
protected:
    ReportWindow* open() {
        orvexa::register_program_windows(*catalog);
        if (!catalog->run_function("我的报表", kReportWindowName)) return nullptr;
        return dynamic_cast<ReportWindow*>(catalog->registry().find(kReportWindowName));
    }
    // Makes the list row of the report `name` (trimmed) current.
    static void select(ReportWindow& window, const std::string& name) {
        for (int row = 0; row < window.vsgrid1->row_count(); ++row)
            if (trim(window.vsgrid1->text(row, 1).toStdString()) == name) {
                window.vsgrid1->set_current(row, 0);
                return;
            }
        ADD_FAILURE() << "not listed: " << name;
    }
    static std::vector<std::string> captions(const ui::Grid& grid) {
        std::vector<std::string> out;
        for (int column = 0; column < grid.column_count(); ++column) out.push_back(grid.caption(column).toStdString());
        return out;
    }
    // The visible boxes as "caption=value".
    static std::vector<std::string> boxes(ReportWindow& window) {
        std::vector<std::string> out;
        for (int k = 0; k < kReportTotalBoxes; ++k)
            if (!window.Label1()[k]->isHidden())
                out.push_back(window.Label1()[k]->text().toStdString() + "=" + window.Text1()[k]->text().toStdString());
        return out;
    }
    // Every balance of the chart 0, then the accounts' x1 to x6.
    void set_balances(const std::vector<std::pair<std::string, std::array<int, 6>>>& accounts) {
        c().execute("update km_code1 set x1=0,x2=0,x3=0,x4=0,x5=0,x6=0");
        for (const auto& [code, x] : accounts)
            c().execute("update km_code1 set x1=?,x2=?,x3=?,x4=?,x5=?,x6=? where ccode=?",
                        {Decimal(x[0]), Decimal(x[1]), Decimal(x[2]), Decimal(x[3]), Decimal(x[4]), Decimal(x[5]), code});
    }
};

TEST_P(ReportWindowTest, DoubleClickShowsTheStoredResultAndOnlyTheDetailLedgerFillsBoxes) {
    // A name stored with blanks is still found; the title keeps it as stored.
    c().execute("update myreport set mc=' 盘点表 ' where mc='盘点表'");
    c().execute("insert into pdb (ck, pp, xh, rzzt) values ('总仓', '恒远', 'A1', '未入帐')");
    c().execute("update mxflzhj set hj1=2500, hj2=350, hj3=600, hj4=2250");
    auto* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle().toStdString(), "报表系统");
    EXPECT_EQ(window->lbtitle->text().toStdString(), "演示公司报表系统");
    EXPECT_EQ(window->Lreport->text().toStdString(), "报表系统");
    EXPECT_EQ(captions(*window->vsgrid1), (std::vector<std::string>{"类别", "报表名称", "备注"}));
    EXPECT_EQ(window->vsgrid1->row_count(), 15);

    select(*window, "明细分类帐");
    window->show_selected_report();
    EXPECT_EQ(window->Lreport->text().toStdString(), "明细分类帐");
    EXPECT_EQ(boxes(*window), (std::vector<std::string>{"本期余额合计=2500.00", "本期借方发生=350.00",
                                                        "本期贷方发生=600.00", "本期余额合计=2250.00"}));
    EXPECT_EQ(window->total_text(), " 本期余额合计2500.00 本期借方发生350.00 本期贷方发生600.00 本期余额合计2250.00");

    // Another report hides them.
    select(*window, "资产负债表");
    window->show_selected_report();
    EXPECT_TRUE(boxes(*window).empty());
    EXPECT_EQ(window->total_text(), "");
    EXPECT_EQ(captions(*window->vsgrid2),
              (std::vector<std::string>{"资产", "资产年初数", "资产期末数", "负债及损益", "负债年初数", "负债期末数"}));

    select(*window, "盘点表");
    window->show_selected_report();
    EXPECT_EQ(window->Lreport->text().toStdString(), " 盘点表 ");
    EXPECT_EQ(window->vsgrid2->row_count(), 1);

    // The engineering report shows its own table under the bare names.
    select(*window, "工程业绩表");
    window->show_selected_report();
    EXPECT_EQ(captions(*window->vsgrid2), (std::vector<std::string>{"工程部", "合计"}));

    // Nothing computes the voucher summary: an empty grid under its title.
    select(*window, "记帐凭证汇总表");
    window->show_selected_report();
    EXPECT_EQ(window->Lreport->text().toStdString(), "记帐凭证汇总表");
    EXPECT_EQ(window->vsgrid2->column_count(), 0);
    EXPECT_TRUE(messages->shown.empty());
}

TEST_P(ReportWindowTest, RefreshShowsProgressThenTheResultItsBoxesAndMessagesUnderItsOwnTitle) {
    set_balances({{"101", {1000, 0, 500, 300, 200, 100}},
                  {"102", {2000, -50, 0, 400, 0, 100}},
                  {"102001", {300, 0, 100, 0, 50, 0}},
                  {"201", {0, 800, 0, 200, 0, 100}}});
    auto* window = open();
    ASSERT_NE(window, nullptr);
    select(*window, "总分类帐");
    window->show_selected_report();

    // The detail ledger recomputed while the general ledger is shown: the
    // title follows the refresh, so a print prints what was refreshed.
    select(*window, "明细分类帐");
    window->refresh_selected_report();
    EXPECT_EQ(window->Lreport->text().toStdString(), "明细分类帐");
    EXPECT_TRUE(window->Fmenu->isHidden());
    EXPECT_TRUE(window->Fmenu->status_text().startsWith(QStringLiteral("系统正在计算科目:")));
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"数据重建完成！"});
    EXPECT_EQ(boxes(*window), (std::vector<std::string>{"本期余额合计=2500.00", "本期借方发生=350.00",
                                                        "本期贷方发生=600.00", "本期余额合计=2250.00"}));
    EXPECT_EQ(window->vsgrid2->row_count(), c().scalar("select count(*) from km_code1").integer());

    // The expense statement fills box 0 alone; the others are hidden.
    messages->clear();
    select(*window, "费用表");
    window->refresh_selected_report();
    EXPECT_EQ(window->Lreport->text().toStdString(), "费用表");
    ASSERT_EQ(boxes(*window).size(), 1u);
    EXPECT_EQ(boxes(*window)[0], "合计：=0.00");
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"费用表重建完成!"});

    // The count sheet has no refresh: nothing happens.
    messages->clear();
    select(*window, "盘点表");
    window->refresh_selected_report();
    EXPECT_EQ(window->Lreport->text().toStdString(), "费用表");
    EXPECT_TRUE(messages->shown.empty());
}

TEST_P(ReportWindowTest, FailedRefreshShowsTheServersMessageAndKeepsTheOldResult) {
    auto* window = open();
    ASSERT_NE(window, nullptr);
    select(*window, "资产负债表");
    window->show_selected_report();
    const int rows = window->vsgrid2->row_count();
    // The evaluator cannot read the chart: the refresh fails before it writes.
    c().execute("drop table cwgs");
    select(*window, "损益表");
    EXPECT_FALSE(ui::run_window_action([&] { window->refresh_selected_report(); }));
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_TRUE(window->Fmenu->isHidden());
    EXPECT_EQ(window->Lreport->text().toStdString(), "资产负债表");
    EXPECT_EQ(window->vsgrid2->row_count(), rows);
    EXPECT_EQ(captions(*window->vsgrid2)[0], "资产");
}

// A pivot with no sales to count, refreshed while another report is
// shown: its refusal, then its own title over no rows, so that nothing of
// the other report stands under its name (nor prints as it).
TEST_P(ReportWindowTest, APivotWithNothingToCountShowsItsOwnTitleAndNoRows) {
    c().insert_row("CCD2", {{"dh", "20240305001"}, {"bm", "门市部"}, {"pp", "B1"}, {"je", Decimal(6000)},
                            {"khmc", "K1"}, {"khlb", "经销商"}, {"jhxs", "正常出库"}, {"rzzt", "已入帐"}});
    auto* window = open();
    ASSERT_NE(window, nullptr);
    select(*window, "分销商业绩表");
    window->refresh_selected_report();
    ASSERT_EQ(window->Lreport->text().toStdString(), "分销商业绩表");
    ASSERT_EQ(window->vsgrid2->row_count(), 2);

    messages->clear();
    select(*window, "门市业绩表");
    window->refresh_selected_report();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"无出货记录！"});
    EXPECT_EQ(window->Lreport->text().toStdString(), "门市业绩表");
    EXPECT_EQ(window->vsgrid2->row_count(), 0);
    EXPECT_TRUE(boxes(*window).empty());
}

TEST_P(ReportWindowTest, OptionOpensTheSettingsBesideIt) {
    auto* window = open();
    ASSERT_NE(window, nullptr);
    window->open_settings();
    auto* settings = dynamic_cast<ReportSettingsWindow*>(catalog->registry().find(kReportSettingsWindowName));
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isWindow());
    EXPECT_EQ(settings->current_page(), 0);
    // Opened again, it is the same window.
    window->open_settings();
    EXPECT_EQ(catalog->registry().find(kReportSettingsWindowName), settings);
}

class ReportWindowPrintTest : public RecordedPrintFixture<ReportWindowTest> {
protected:
    std::vector<std::string> stub_templates() const override { return {"明细分类帐.xlsx", "资产负债表.xlsx"}; }
};

TEST_P(ReportWindowPrintTest, PrintsTheShownReportThroughItsTitlesTemplateWithTheVisibleBoxes) {
    c().execute("update mxflzhj set hj1=2500, hj2=350, hj3=600, hj4=2250");
    auto* window = open();
    ASSERT_NE(window, nullptr);
    select(*window, "明细分类帐");
    window->show_selected_report();
    ASSERT_TRUE(window->print());
    EXPECT_EQ(std::filesystem::path(workbooks.workbook().path()).filename(), "明细分类帐.xlsx");
    EXPECT_EQ(workbooks.sheet1().cell_texts()["A1"], "演示公司明细分类帐");
    EXPECT_TRUE(cell_holds(window->total_text()));
    EXPECT_TRUE(cell_holds(kReportSignatureLine));
    EXPECT_EQ(QString::fromUtf8(kReportSignatureLine).size(), 63);

    // No box shown: no total text, the signature line still under the rows.
    messages->clear();
    select(*window, "资产负债表");
    window->show_selected_report();
    ASSERT_TRUE(window->print());
    EXPECT_EQ(std::filesystem::path(workbooks.workbook().path()).filename(), "资产负债表.xlsx");
    EXPECT_FALSE(cell_holds("合计"));
    EXPECT_TRUE(cell_holds(kReportSignatureLine));
    EXPECT_TRUE(messages->shown.empty());
}

// Money shows in its column's display format (the statements' own "0.00",
// a result table's field rows where it has them) and prints as numbers,
// which the sheet aligns right, in the decimals shown.
TEST_P(ReportWindowPrintTest, MoneyShowsInItsColumnsFormatAndPrintsAsNumbers) {
    set_balances({{"101", {1000, 0, 500, 300, 0, 0}}, {"301", {0, 1000, 0, 0, 0, 0}}});
    auto* window = open();
    ASSERT_NE(window, nullptr);
    select(*window, "总分类帐");
    window->refresh_selected_report();
    EXPECT_EQ(window->vsgrid2->text(0, 3).toStdString(), "1000.00");  // 期初余额 of 101, its field's "0.00"
    select(*window, "资产负债表");
    window->refresh_selected_report();
    // 现金及银行存款: at the start of the year and at the end of the period.
    EXPECT_EQ(window->vsgrid2->text(1, 0).toStdString(), "现金及银行存款");
    EXPECT_EQ(window->vsgrid2->text(1, 1).toStdString(), "1000.00");
    EXPECT_EQ(window->vsgrid2->text(1, 2).toStdString(), "1200.00");

    messages->clear();
    select(*window, "资产负债表");
    window->show_selected_report();
    ASSERT_TRUE(window->print());
    auto& sheet = workbooks.sheet1();
    int numbers = 0;
    for (const auto& [cell, value] : sheet.cells) {
        if (value.is_text()) {
            EXPECT_FALSE(Decimal::parse(*value.text_if())) << *value.text_if();  // no number as text
        }
        if (value == excel::CellValue(Decimal(1200))) {
            ++numbers;
            EXPECT_EQ(sheet.format(cell).number_format, "0.00");
        }
    }
    EXPECT_EQ(numbers, 3);  // 现金及银行存款, 流动资产合计, 资产总计
    EXPECT_TRUE(messages->shown.empty());
}

TEST(ReportTemplates, EveryReportTitleHasItsTemplate) {
    expect_templates_installed({"资产负债表", "损益表", "毛利表", "费用表", "营业外收支表", "其它应收款报表",
                                "其它应付款报表", "分销商业绩表", "门市业绩表", "工程业绩表", "盘点表", "积压表",
                                "记帐凭证汇总表", "总分类帐", "明细分类帐", "帐龄分析", "应收款报表", "应付款报表"});
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportWindowTest, EngineValues(), EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, ReportWindowPrintTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
