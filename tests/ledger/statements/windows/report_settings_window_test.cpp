// The report settings window: it opens on 负债表, an outer tab shows its
// first page read anew, an edited cell is written back, a page whose table
// is missing says so, a posted count row refuses edits, and 帮助 opens the
// formula items.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "common/text.h"
#include "ledger/statements/windows/formula_items_window.h"
#include "ledger/statements/windows/report_settings_window.h"
#include "orvexa/program_windows.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "support/windows/keys.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

using namespace ledger::statements;

// Drives the report settings window through its own widgets and checks what reaches the grids, the
// database and the message list. Pages carry one running index across the outer tabs, shared by
// the grids, the page messages, show_page and print_page, while SSTab is indexed by outer tab. A
// test that needs special rows or a dropped table arranges that before the page in question is
// shown, because showing a page is what reads its table. Edits go through a real cell editor, so
// the write-back is exercised as a user would trigger it.
class ReportSettingsWindowTest : public WindowTest {
protected:
    // Null when the registry holds no window of this type under the name, so each test asserts the
    // result before using it.
    ReportSettingsWindow* open() {
        orvexa::register_program_windows(*catalog);
        catalog->open(kReportSettingsWindowName);
        return dynamic_cast<ReportSettingsWindow*>(catalog->registry().find(kReportSettingsWindowName));
    }
    // Matches the caption shown, not the position; -1 means no column carries it, so callers check
    // the result before using it as an index.
    static int column_of(const ui::Grid& grid, const std::string& caption) {
        for (int column = 0; column < grid.column_count(); ++column)
            if (grid.caption(column).toStdString() == caption) return column;
        return -1;
    }
    // Types `text` into a cell and ends the edit with Enter.
    static void type(ui::Grid& grid, int row, int column, const QString& text) {
        grid.open_editor(row, column);
        auto* editor = qobject_cast<QLineEdit*>(grid.view()->indexWidget(grid.model()->index(row, column)));
        // A fatal assertion needs a void function and leaves only this helper: the calling test
        // goes on with the cell unedited.
        ASSERT_TRUE(editor);
        editor->setText(text);
        press_key(*editor, Qt::Key_Return);
        settle();
    }
};

TEST_P(ReportSettingsWindowTest, OpensOnTheBalanceSheetAndWritesAnEditedCellBack) {
    // Leaves the inserted row as the only one, so row 0 and the selects without a condition can
    // mean no other.
    c().execute("delete from 负债表");
    c().execute("insert into 负债表 (资产, 负债及损益) values ('货币资金', '短期借款')");
    auto* window = open();
    ASSERT_NE(window, nullptr);
    window->show();
    EXPECT_EQ(window->windowTitle().toStdString(), "报表设置");
    EXPECT_EQ(window->lbtitle->text().toStdString(), "演示公司报表设置");
    EXPECT_EQ(window->current_page(), 0);
    EXPECT_EQ(window->SSTab[0]->tabText(0).toStdString(), "负债表");
    ui::Grid& sheet = *window->vsgrid1[0];
    ASSERT_EQ(sheet.row_count(), 1);
    // The bare table: every column under its own name, the key hidden.
    const int assets = column_of(sheet, "资产");
    ASSERT_GE(assets, 0);
    EXPECT_EQ(column_of(sheet, "ID"), -1);

    type(sheet, 0, assets, QStringLiteral("现金"));
    EXPECT_EQ(c().scalar("select 资产 from 负债表").text(), "现金");
    // The neighbouring column must survive the write of the edited one.
    EXPECT_EQ(c().scalar("select 负债及损益 from 负债表").text(), "短期借款");
    EXPECT_TRUE(messages->shown.empty());
}

TEST_P(ReportSettingsWindowTest, AnOuterTabShowsItsFirstPageReadAnew) {
    auto* window = open();
    ASSERT_NE(window, nullptr);
    // 报表二 left on its third page, then a row written by someone else.
    window->SSTab[1]->setCurrentIndex(2);
    c().execute("delete from 营业外收支表");
    c().execute("insert into 营业外收支表 (项目) values ('营业外收入')");
    window->sstabmenu->setCurrentIndex(1);
    EXPECT_EQ(window->SSTab[1]->currentIndex(), 0);
    // Outer tab 1 at inner tab 0 is page 4, as the running index counts the pages of outer tab 0
    // first.
    EXPECT_EQ(window->current_page(), 4);
    EXPECT_EQ(window->vsgrid1[4]->row_count(), 1);

    // An inner tab shows its own page.
    window->sstabmenu->setCurrentIndex(3);
    c().execute("insert into pdb (ck, pp, xh, rzzt) values ('总仓', '恒远', 'A1', '未入帐')");
    // Away and back: setting the index that is already current emits no change signal, so the new
    // row would not be read.
    window->SSTab[3]->setCurrentIndex(1);
    window->SSTab[3]->setCurrentIndex(0);
    EXPECT_EQ(window->current_page(), 12);
    EXPECT_EQ(window->vsgrid1[12]->row_count(), 1);
    EXPECT_TRUE(messages->shown.empty());
}

TEST_P(ReportSettingsWindowTest, AMissingTableIsAMessageOnItsPage) {
    c().execute("drop table ysktj");
    auto* window = open();
    ASSERT_NE(window, nullptr);
    window->show_page(6);
    // isHidden reads the widget's own flag; isVisible would be false for every child here, as the
    // test never shows the window itself.
    EXPECT_TRUE(window->vsgrid1[6]->isHidden());
    EXPECT_FALSE(window->page_message[6]->isHidden());
    EXPECT_EQ(window->page_message[6]->text().toStdString(), "数据表ysktj不存在！");
    EXPECT_FALSE(window->print_page(6));
    // The other pages are unaffected.
    window->show_page(7);
    EXPECT_FALSE(window->vsgrid1[7]->isHidden());
    EXPECT_TRUE(messages->shown.empty());
}

TEST_P(ReportSettingsWindowTest, APostedCountRowRefusesEditsAsTheCountSheetDoes) {
    c().execute("insert into pdb (ck, pp, xh, rzzt) values ('总仓', '恒远', 'A1', '已入帐')");
    c().execute("insert into pdb (ck, pp, xh, rzzt) values ('总仓', '恒远', 'A2', '未入帐')");
    auto* window = open();
    ASSERT_NE(window, nullptr);
    window->show();
    window->sstabmenu->setCurrentIndex(3);
    ui::Grid& count = *window->vsgrid1[12];
    ASSERT_EQ(count.row_count(), 2);
    const int model = column_of(count, "型号");
    ASSERT_GE(model, 0);
    // The row order is not assumed: if A1 stands in row 1, posted is 1 and the open row is 1 - 1 =
    // 0.
    const int posted = trim(count.text(0, model).toStdString()) == "A1" ? 0 : 1;

    count.open_editor(posted, model);
    // The refusal comes before an editor exists, which is why type() with its assertion on the
    // editor is not used here.
    EXPECT_EQ(count.view()->indexWidget(count.model()->index(posted, model)), nullptr);
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"该单据已入帐,不能修改！"});

    messages->clear();
    type(count, 1 - posted, model, QStringLiteral("A3"));
    EXPECT_EQ(c().scalar("select count(*) from pdb where xh='A3' and rzzt='未入帐'").integer(), 1);
    EXPECT_TRUE(messages->shown.empty());
}

TEST_P(ReportSettingsWindowTest, HelpOpensTheFormulaItems) {
    auto* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Command1->text().toStdString(), "帮助");
    window->Command1->click();
    auto* items = dynamic_cast<FormulaItemsWindow*>(catalog->registry().find(kFormulaItemsWindowName));
    ASSERT_NE(items, nullptr);
    // The window is found right after the click although it is modal, so opening it does not wait
    // for it to close.
    EXPECT_EQ(items->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(items->lbtitle->text().toStdString(), "演示公司报表公式定义");
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportSettingsWindowTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
