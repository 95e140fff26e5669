// The receivables and payables window opened from its menu entry: both
// statistics rebuilt and listed, the footer over what the current page
// lists (filtered, and after a page switch), the nested filter, the refused
// joiner, the print after its right, and the partner detail on a double-click.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <filesystem>
#include <fstream>
#include <map>

#include "common/program_folder.h"
#include "finance/arap/windows/receivables_payables_window.h"
#include "orvexa/program_windows.h"
#include "platform/excel/recording_workbook.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_button.h"
#include "printing/footer_total_text.h"
#include "printing/print_output.h"
#include "printing/windows/print_test_support.h"
#include "support/windows/menu_entries.h"
#include "support/windows/window_test.h"
#include "finance/windows/receivables_payables_test_support.h"

namespace morvantis::testing {
namespace {

using finance::arap::ReceivablesPayablesWindow;

// Each test inserts the partners, opens the window through its menu entry, drives its pages,
// filter panel or print, and reads back what the grids and the footer show. Page 0 lists the
// payables from yfktj and page 1 the receivables from ysktj. Columns are found by the caption
// their field rows give them, so the helpers depend on the gridoption rows as well as on the
// window. Opening already rebuilds the statistics, so data a test needs in the first listing must
// be in place before open().
class ReceivablesPayablesWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        orvexa::register_program_windows(*catalog);
        // The partners go in before a test calls open(), because opening computes the statistics
        // from these rows.
        insert_arap_partners(c());
    }
    // Through the menu entry, with its right.
    ReceivablesPayablesWindow* open() {
        // A missing entry, a refused run and a window of another type all end as nullptr, so every
        // caller asserts the result before using it.
        const shell::MenuEntry* entry = find_menu_entry("YSYF");
        if (!entry) return nullptr;
        if (!catalog->run_function(entry->right, entry->window, entry->modal)) return nullptr;
        return dynamic_cast<ReceivablesPayablesWindow*>(catalog->registry().find(entry->window));
    }
    // Partner code -> balance, as page `page` lists them.
    std::map<std::string, std::string> balances(ReceivablesPayablesWindow& window, int page) {
        const char* table = page == 0 ? "yfktj" : "ysktj";
        ui::Grid& grid = window.grid(page);
        const int ye = column_captioned(grid, caption_of(c(), table, "ye"));
        std::map<std::string, std::string> out;
        // Without the balance column the map stays empty, which fails a comparison with expected
        // partners instead of reading column -1.
        if (ye < 0) return out;
        auto amounts = column_amounts(grid, ye);
        // The key is the text of column 0, so the partner code has to be the first column. Two
        // rows with one code would collapse into the later one. fixed(2) makes "65" and "65.00"
        // compare alike, and an amount that does not parse becomes "?" rather than an access to an
        // empty optional.
        for (int row = 0; row < grid.row_count(); ++row)
            out[grid.text(row, 0).trimmed().toStdString()] = amounts[row] ? amounts[row]->fixed(2) : "?";
        return out;
    }
    // The footer's total of a column, empty when the footer shows none.
    std::string footer_total(ReceivablesPayablesWindow& window, const char* table, const char* column) {
        const std::string caption = caption_of(c(), table, column);
        for (const auto& [shown, total] : window.footer())
            if (shown == caption) return total;
        // An empty text can't equal an expected total such as "265.00", so a column missing from
        // the footer fails the check.
        return {};
    }
    // In a combo box that is not editable, Qt ignores a text that is not among the entries. A
    // wrong caption would therefore leave the old choice standing without an error.
    static void choose(QComboBox* box, const char* text) { box->setCurrentText(QString::fromUtf8(text)); }
    using Balances = std::map<std::string, std::string>;
};

TEST_P(ReceivablesPayablesWindowTest, OpeningRebuildsBothStatisticsAndTheFooterFollowsThePage) {
    auto* window = open();
    ASSERT_NE(window, nullptr);
    // The streamed front() is evaluated only when the expectation fails, and then at least one
    // message exists.
    EXPECT_TRUE(messages->shown.empty()) << messages->texts().front();
    EXPECT_EQ(window->windowTitle().toStdString(), "应收应付统计");
    EXPECT_EQ(window->lbtitle->text().toStdString(), "演示公司应付款统计表");
    EXPECT_EQ(window->SSTab1->tabText(0).toStdString(), "应付款统计");
    EXPECT_EQ(window->SSTab1->tabText(1).toStdString(), "应收款统计");
    EXPECT_EQ(window->Label3->text().toStdString(), "帮助：用鼠标双击相应的供应商目录可查看到该应付款的明细帐本。");
    EXPECT_EQ(window->Label4->text().toStdString(), "帮助：用鼠标双击相应的客户应收目录可查看到该应收款的明细帐本。");
    EXPECT_TRUE(window->Picture1->isHidden());

    EXPECT_EQ(balances(*window, 0), (Balances{{"S01", "65.00"}, {"S02", "200.00"}}));
    EXPECT_EQ(balances(*window, 1), (Balances{{"K01", "330.00"}}));
    EXPECT_FALSE(window->footer().empty());
    // 65.00 for S01 and 200.00 for S02 make 265.00. The receivables total is 330.00, so a footer
    // left over from the other page would be noticed.
    EXPECT_EQ(footer_total(*window, "yfktj", "ye"), "265.00");

    window->SSTab1->setCurrentIndex(1);
    EXPECT_EQ(window->lbtitle->text().toStdString(), "演示公司应收款统计表");
    EXPECT_EQ(footer_total(*window, "ysktj", "ye"), "330.00");
    window->SSTab1->setCurrentIndex(0);
    EXPECT_EQ(window->lbtitle->text().toStdString(), "演示公司应付款统计表");
    EXPECT_EQ(footer_total(*window, "yfktj", "ye"), "265.00");

    // Each load rebuilds: what was entered meanwhile is listed.
    c().insert_row("qcyf", {{"gysbm", "S03"}, {"gysmc", "丙供应商"}, {"je", Decimal(7)}});
    window->load();
    EXPECT_EQ(balances(*window, 0), (Balances{{"S01", "65.00"}, {"S02", "200.00"}, {"S03", "7.00"}}));
    // S03 has only its opening 7, so the total grows from 265.00 to 272.00.
    EXPECT_EQ(footer_total(*window, "yfktj", "ye"), "272.00");
}

TEST_P(ReceivablesPayablesWindowTest, AFailedRebuildIsToldAndNothingIsListed) {
    // The field rows of the payables statistic are removed before open(), so the rebuild done
    // while opening fails.
    c().execute("delete from gridoption where tablename='yfktj'");
    auto* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(messages->shown.size(), 1u);
    // rfind with position 0 tests for a prefix; the rest of the message is free to vary.
    EXPECT_EQ(messages->texts()[0].rfind("应收应付统计失败,列表未读取:", 0), 0u) << messages->texts()[0];
    EXPECT_EQ(window->grid(0).row_count(), 0);
    // Only the payables' field rows were deleted, yet the receivables stay empty too: one failure
    // withholds both lists.
    EXPECT_EQ(window->grid(1).row_count(), 0);
    EXPECT_TRUE(window->footer().empty());
    // The window stays usable: its buttons act on the empty lists.
    messages->clear();
    // Page 1 is used because the field rows of ysktj are still there for the panel and its query.
    window->show_conditions(1);
    window->apply_conditions();
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_TRUE(window->data_control(1).is_open());
    EXPECT_EQ(window->grid(1).row_count(), 0);
}

TEST_P(ReceivablesPayablesWindowTest, FiltersNestFromTheLeftAndTheFooterSumsWhatIsListed) {
    auto* window = open();
    ASSERT_NE(window, nullptr);
    const std::string code = caption_of(c(), "yfktj", "gysbm");
    const std::string balance = caption_of(c(), "yfktj", "ye");
    // One panel serves both pages, so the same boxes are filled first for the payables and later
    // for the receivables.
    auto& f = *window->filter;

    // ( ( S01 or S02 ) and balance > 100 ): S02 alone; side by side the
    // "and" would bind first and keep S01 as well.
    window->show_conditions(0);
    EXPECT_EQ(window->Lcxlb->text().toStdString(), "应付款查询");
    choose(f.Combo1[0], code.c_str());
    f.Text1[0]->setText("S01");
    choose(f.Combo1[1], code.c_str());
    f.Text1[1]->setText("S02");
    choose(f.Combo3[0], "or");
    choose(f.Combo1[2], balance.c_str());
    f.Text1[2]->setText("100");
    choose(f.Combo2[2], ">");
    // The second joiner is never set, so the case relies on the panel starting it as "and". S01
    // with 65 fails the test above 100 and S02 with 200 passes; with "or" in that place both would
    // be listed.
    window->apply_conditions();
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_TRUE(window->Picture1->isHidden());
    EXPECT_EQ(balances(*window, 0), (Balances{{"S02", "200.00"}}));
    EXPECT_EQ(footer_total(*window, "yfktj", "ye"), "200.00");
    EXPECT_EQ(window->windowTitle().toStdString(), "应收应付统计");

    // Away and back: the page still lists S02 and the footer still sums it.
    window->SSTab1->setCurrentIndex(1);
    EXPECT_EQ(footer_total(*window, "ysktj", "ye"), "330.00");
    window->SSTab1->setCurrentIndex(0);
    EXPECT_EQ(balances(*window, 0), (Balances{{"S02", "200.00"}}));
    EXPECT_EQ(footer_total(*window, "yfktj", "ye"), "200.00");

    // A joiner the condition model does not know: its message, nothing
    // queried, the panel left open to mend it.
    const std::string filtered_source = window->data_control(0).record_source();
    window->show_conditions(0);
    // The box is made editable so that it takes a text outside its entries.
    f.Combo3[0]->setEditable(true);
    f.Combo3[0]->setEditText("xor");
    window->apply_conditions();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"查询条件的连接只能是and或or: xor"});
    EXPECT_FALSE(window->Picture1->isHidden());
    EXPECT_EQ(window->data_control(0).record_source(), filtered_source);
    EXPECT_EQ(balances(*window, 0), (Balances{{"S02", "200.00"}}));
    window->hide_conditions();

    // The receivables: the list is filtered, the window keeps its caption;
    // a value that is no number drops its row with the message.
    messages->clear();
    window->show_conditions(1);
    EXPECT_EQ(window->Lcxlb->text().toStdString(), "应收款查询");
    // Texts typed for the payables would otherwise still stand in the rows of the receivables
    // filter.
    for (auto* box : f.Text1) box->clear();
    choose(f.Combo1[0], caption_of(c(), "ysktj", "khbm").c_str());
    f.Text1[0]->setText("K01");
    choose(f.Combo1[1], caption_of(c(), "ysktj", "ye").c_str());
    // "many" can't be compared with a balance, so this row is dropped and the condition on K01
    // alone remains.
    f.Text1[1]->setText("many");
    // The panel works on the list it was opened for, whichever page shows.
    window->SSTab1->setCurrentIndex(1);
    window->apply_conditions();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{caption_of(c(), "ysktj", "ye") +
                                                          ":字段的数据不符，查询/统计条件被忽略！"});
    EXPECT_EQ(balances(*window, 1), (Balances{{"K01", "330.00"}}));
    EXPECT_EQ(window->windowTitle().toStdString(), "应收应付统计");
    // Filtering the receivables leaves the payables list as it was, still narrowed to S02.
    EXPECT_EQ(balances(*window, 0), (Balances{{"S02", "200.00"}}));

    // Every row blank: the whole statistic with every column.
    for (auto* box : f.Text1) box->clear();
    window->show_conditions(0);
    window->apply_conditions();
    EXPECT_EQ(balances(*window, 0), (Balances{{"S01", "65.00"}, {"S02", "200.00"}}));
    // One grid column for each field row of the layout shows that the query selects them all.
    EXPECT_EQ(window->grid(0).column_count(),
              static_cast<int>(metadata::Layout::load(c(), "yfktj").size()));
}

TEST_P(ReceivablesPayablesWindowTest, DoubleClickOpensThePartnersDetail) {
    auto* window = open();
    ASSERT_NE(window, nullptr);
    struct Seen {
        std::string caption, title;
        std::vector<std::optional<Decimal>> balances;
    };
    std::vector<Seen> seen;
    // The presenter copies texts and amounts while the detail is presented, so the checks below
    // don't depend on that window still existing.
    window->set_detail_presenter([&](finance::arap::PartnerDetailWindow& detail) {
        // The title tells the two details apart, and with it which table's layout names the
        // balance column.
        const bool supplier = detail.lbtitle->text().startsWith(QStringLiteral("应付"));
        const int ye = column_captioned(*detail.vsgrid1, caption_of(c(), supplier ? "yfkMX" : "ySkMX", "ye"));
        seen.push_back({detail.windowTitle().toStdString(), detail.lbtitle->text().toStdString(),
                        ye < 0 ? std::vector<std::optional<Decimal>>{} : column_amounts(*detail.vsgrid1, ye)});
    });
    ui::Grid& payables = window->grid(0);
    // The row is looked up by its code, so the test does not depend on the order of the list.
    int s01 = -1;
    for (int row = 0; row < payables.row_count(); ++row)
        if (payables.text(row, 0).trimmed() == "S01") s01 = row;
    ASSERT_GE(s01, 0);
    emit payables.row_double_clicked(s01);
    // K01 is the only receivable, hence row 0.
    emit window->grid(1).row_double_clicked(0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].caption, "明细浏览");
    EXPECT_EQ(seen[0].title, "应付明细：S01");
    // The running balance: opening 100, stock-in 50 less 20 paid gives 130, cash 30 gives 100, the
    // return of 40 gives 60, the offset of 10 gives 50, and the expense of 15 gives 65. The last
    // value equals the balance in the list.
    std::vector<std::optional<Decimal>> s01_balances;
    for (const char* b : {"100", "130", "100", "60", "50", "65"}) s01_balances.push_back(Decimal::from(b));
    EXPECT_EQ(seen[0].balances, s01_balances);
    EXPECT_EQ(seen[1].title, "应收明细：K01");
    ASSERT_FALSE(seen[1].balances.empty());
    // 200 opening, plus 300 less 100 received, less 50 and 20, is 330, the same as in the
    // receivables list.
    EXPECT_EQ(seen[1].balances.back(), Decimal(330));
    EXPECT_TRUE(messages->shown.empty());
}

// The recording fixture wraps the window fixture, so open() and the partners are available here
// along with the recorded workbooks and print requests.
class ReceivablesPayablesPrintTest : public RecordedPrintFixture<ReceivablesPayablesWindowTest> {
protected:
    std::vector<std::string> stub_templates() const override { return {"YFKTJ.xlsx", "YSKTJ.xlsx"}; }
};

TEST_P(ReceivablesPayablesPrintTest, EachPagePrintsItsListWithTheFooterAfterTheRight) {
    auto* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->print());
    EXPECT_EQ(std::filesystem::path(workbooks.workbook().path()).filename(), "YFKTJ.xlsx");
    auto texts = workbooks.sheet1().cell_texts();
    EXPECT_EQ(texts["A1"], "演示公司应付款统计表");
    const std::string total = printing::footer_total_text(window->footer());
    // The footer text sets the total directly after its caption, with nothing between them.
    EXPECT_NE(total.find(caption_of(c(), "yfktj", "ye") + "265.00"), std::string::npos);
    EXPECT_TRUE(cell_holds(total));

    // The receivables page's own print button prints its own list.
    window->SSTab1->setCurrentIndex(1);
    // The signal is raised directly, which runs whatever the button is connected to, as a click
    // would.
    window->uc_print1->pressed();
    EXPECT_EQ(std::filesystem::path(workbooks.workbook().path()).filename(), "YSKTJ.xlsx");
    EXPECT_EQ(workbooks.sheet1().cell_texts()["A1"], "演示公司应收款统计表");
    EXPECT_TRUE(cell_holds(printing::footer_total_text(window->footer())));
    EXPECT_EQ(output->requests.size(), 2u);
    EXPECT_TRUE(messages->shown.empty());

    // The user changes while the window is open, so the refusal shows that print() checks the
    // right at each call.
    context.current_user = "王五";
    EXPECT_FALSE(window->print());
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"对不起，你没有进入本功能的权限！"});
    // Still the two earlier requests: the refused print sent nothing to the output.
    EXPECT_EQ(output->requests.size(), 2u);
}

// This needs no window or database, so it is a plain TEST and runs once, not per engine.
TEST(ReceivablesPayablesTemplates, ListAndDetailTemplatesAreInstalled) {
    expect_templates_installed({"YFKTJ", "YSKTJ", "ysyfmx"});
}

INSTANTIATE_TEST_SUITE_P(Engines, ReceivablesPayablesWindowTest, EngineValues(), EngineName);
// The derived fixture is a suite of its own and needs its own instantiation, or its tests would
// not run.
INSTANTIATE_TEST_SUITE_P(Engines, ReceivablesPayablesPrintTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
