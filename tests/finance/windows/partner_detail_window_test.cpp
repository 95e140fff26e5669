// The partner detail window as its opener shows it: the title and the rows
// of the build in their order, the print without a right, and values typed
// over in the grid written back to the detail table (a refused one told,
// the window still usable).
#include <algorithm>
#include <gtest/gtest.h>

#include <QLabel>
#include <filesystem>
#include <fstream>

#include "common/program_folder.h"
#include "finance/arap/windows/partner_detail_window.h"
#include "finance/windows/receivables_payables_test_support.h"
#include "platform/excel/recording_workbook.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/grid_model.h"
#include "printing/print_output.h"
#include "printing/windows/print_test_support.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

using finance::arap::open_partner_detail;
using finance::arap::PartnerDetailWindow;
using finance::arap::PartnerSide;

// Opens the detail through open_partner_detail, as a caller would, and does its checks inside a
// callback that runs while the window is up. show() wraps that call and ties the callback to the
// result. Checks on the grid belong inside the callback; what was written to yfkmx is read after
// show() returns, since the rows stay in the table until the next build replaces them. The print
// tests derive from this fixture and add a template folder and recorders for the workbook and the
// printer.
class PartnerDetailWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        insert_arap_partners(c());
    }
    // Opens the detail of `code` and runs `look` on the window shown.
    bool show(PartnerSide side, const std::string& code, const std::function<void(PartnerDetailWindow&)>& look) {
        int shown = 0;
        bool built = open_partner_detail(context, side, code, nullptr, [&](PartnerDetailWindow& window) {
            ++shown;
            look(window);
        });
        // The callback must run exactly once when the build succeeds and not at all when it fails;
        // otherwise checks placed in it could be skipped without a failure.
        EXPECT_EQ(shown, built ? 1 : 0);
        return built;
    }
    int column(PartnerDetailWindow& window, const char* name) {
        // Goes from field name to stored caption to grid column. The caption is that of yfkMX, the
        // supplier table, so customer windows look theirs up under ySkMX instead.
        return column_captioned(*window.vsgrid1, caption_of(c(), "yfkMX", name));
    }
};

TEST_P(PartnerDetailWindowTest, TitleAndRowsOfTheBuildInTheirOrder) {
    // The blanks around the code are deliberate input: the title below shows S02 without them.
    ASSERT_TRUE(show(PartnerSide::Supplier, " S02 ", [&](PartnerDetailWindow& window) {
        EXPECT_EQ(window.windowTitle().toStdString(), "明细浏览");
        EXPECT_EQ(window.lbtitle->text().toStdString(), "应付明细：S02");
        // An ASSERT inside the callback leaves only the callback, not the test; the openings after
        // it still run.
        ASSERT_EQ(window.vsgrid1->row_count(), 1);
        EXPECT_EQ(window.vsgrid1->text(0, column(window, "dh")).trimmed().toStdString(), "期初应付");
        // With the opening row alone, the balance ye is simply the opening amount jcje.
        EXPECT_EQ(column_amounts(*window.vsgrid1, column(window, "ye")),
                  column_amounts(*window.vsgrid1, column(window, "jcje")));
        // The ten columns of the detail, its sequence hidden.
        EXPECT_EQ(window.vsgrid1->column_count(), 10);
    }));
    // A partner without rows still gets its window, with its title and an empty grid, and show()
    // returns true.
    ASSERT_TRUE(show(PartnerSide::Supplier, "S99", [&](PartnerDetailWindow& window) {
        EXPECT_EQ(window.lbtitle->text().toStdString(), "应付明细：S99");
        EXPECT_EQ(window.vsgrid1->row_count(), 0);
    }));
    ASSERT_TRUE(show(PartnerSide::Customer, "K01", [&](PartnerDetailWindow& window) {
        EXPECT_EQ(window.lbtitle->text().toStdString(), "应收明细：K01");
        const int ye = column_captioned(*window.vsgrid1, caption_of(c(), "ySkMX", "ye"));
        auto balances = column_amounts(*window.vsgrid1, ye);
        ASSERT_FALSE(balances.empty());
        EXPECT_EQ(balances.front(), Decimal(200));
        EXPECT_EQ(balances.back(), Decimal(330));
        // A heading click sorts the shown rows; no balance is computed again.
        ASSERT_TRUE(window.vsgrid1->sort_by_column(ye));
        // Both lists are sorted before they are compared, so this checks the values and not their
        // order. A running balance worked out again over the sorted rows would give other values.
        auto sorted = column_amounts(*window.vsgrid1, ye);
        std::sort(sorted.begin(), sorted.end());
        auto expected = balances;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected);
    }));
    EXPECT_TRUE(messages->shown.empty());
}

TEST_P(PartnerDetailWindowTest, TypedValuesAreWrittenBackAndARefusedOneKeepsTheWindowUsable) {
    ASSERT_TRUE(show(PartnerSide::Supplier, "S01", [&](PartnerDetailWindow& window) {
        auto* model = window.vsgrid1->model();
        const int name = column(window, "gysmc"), opening = column(window, "jcje");
        ASSERT_GE(name, 0);
        ASSERT_GE(opening, 0);
        // Text that is no number is refused: setData returns false and one message is shown. The
        // same cell then takes 120.
        EXPECT_FALSE(model->setData(model->index(0, opening), QStringLiteral("一百"), Qt::EditRole));
        EXPECT_EQ(messages->shown.size(), 1u);
        EXPECT_TRUE(model->setData(model->index(0, opening), QStringLiteral("120"), Qt::EditRole));
        EXPECT_TRUE(model->setData(model->index(1, name), QStringLiteral("甲供应商(改)"), Qt::EditRole));
    }));
    EXPECT_EQ(c().scalar("select jcje from yfkmx where dh='期初应付'").decimal(), Decimal(120));
    EXPECT_EQ(c().scalar("select gysmc from yfkmx where dh='J001'").text(), "甲供应商(改)");
    // Exactly one row carries the new name: the edit reaches the row typed in, not the partner's
    // other rows.
    EXPECT_EQ(c().scalar("select count(*) from yfkmx where gysmc='甲供应商(改)'").integer(), 1);

    // The next build starts from the documents again.
    ASSERT_TRUE(show(PartnerSide::Supplier, "S01", [](PartnerDetailWindow&) {}));
    // Opening the window is enough to rebuild the table: the typed 120 is gone and the opening
    // amount is 100 again.
    EXPECT_EQ(c().scalar("select jcje from yfkmx where dh='期初应付'").decimal(), Decimal(100));
}

class PartnerDetailPrintTest : public PartnerDetailWindowTest {
protected:
    void SetUp() override {
        PartnerDetailWindowTest::SetUp();
        set_program_folder(folder.path());
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement. Its content is plain text, not a real workbook; the recording application
        // takes the place of Excel.
        std::ofstream(std::filesystem::path(folder.path()) / "ysyfmx.xlsx") << "template";
    }
    void TearDown() override {
        // The program folder is set outside the fixture and would carry over into later tests if
        // it were not reset.
        set_program_folder("");
        PartnerDetailWindowTest::TearDown();
    }
    TempFolder folder;
    // The recorders are members, so they are in place before SetUp and last until after TearDown.
    printing::ScopedRecordingPrintOutput output;
    excel::ScopedRecordingApplications workbooks;
};

TEST_P(PartnerDetailPrintTest, BothSidesPrintThroughOneTemplateWithoutARight) {
    context.current_user = "王五";
    for (auto [side, code, title] : {std::tuple{PartnerSide::Supplier, "S01", "演示公司应付明细：S01"},
                                     std::tuple{PartnerSide::Customer, "K01", "演示公司应收明细：K01"}}) {
        ASSERT_TRUE(show(side, code, [&](PartnerDetailWindow& window) {
            window.uc_print1->pressed();
            EXPECT_EQ(std::filesystem::path(workbooks.workbook().path()).filename(), "ysyfmx.xlsx");
            auto texts = workbooks.sheet1().cell_texts();
            // The printed title puts the company name before the window's own title.
            EXPECT_EQ(texts["A1"], title);
            // A6 holds the first detail row, the opening balance, whose wording depends on the
            // side.
            EXPECT_EQ(texts["A6"], side == PartnerSide::Supplier ? "期初应付" : "期初应收");
        }));
    }
    // One print request for each side.
    EXPECT_EQ(output->requests.size(), 2u);
    EXPECT_TRUE(messages->shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, PartnerDetailWindowTest, EngineValues(), EngineName);
// The derived fixture is a suite of its own and needs its own instantiation; it inherits the
// helpers but not the tests of PartnerDetailWindowTest.
INSTANTIATE_TEST_SUITE_P(Engines, PartnerDetailPrintTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
