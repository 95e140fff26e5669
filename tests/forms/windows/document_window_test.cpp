// The document window over the template's stock-in rows: binding, the
// header laid out and shown, a new document and new lines, the lines grid's
// read-only cells, formulas and Enter, and the previous and next arrows.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/text.h"
#include "kinds/document_kinds.h"
#include "forms/records/document_lines.h"
#include "forms/document_window.h"
#include "metadata/gridoption.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/messages.h"
#include "session/login_context.h"
#include "session/window_catalog.h"
#include "support/windows/document_window_controls.h"
#include "support/windows/keys.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

using namespace forms;
using namespace metadata;

// Each test starts with the stock-in window open but showing no document. Fields and columns are
// looked up by caption, so the tests do not depend on their positions in the template.
class DocumentWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Set before the window is made; a new document takes this name as its 制单人.
        context.current_user = "张三";
        window = std::make_unique<DocumentWindow>(*catalog, *kinds::find_document_kind("进仓单"));
        window->open_without_document();
    }
    void TearDown() override {
        // The window works on the catalog, so it must go before the base fixture takes its parts
        // down.
        window.reset();
        WindowTest::TearDown();
    }
    int slot(const char* caption) { return window->slot_of_caption(caption); }
    std::string text(const char* caption) { return window->text_of_caption(caption); }
    // Gives -1 for a caption the grid does not show, which is no valid column.
    int column(const char* caption) {
        for (int c = 0; c < controls_of(*window).vsgrid1->column_count(); ++c)
            if (controls_of(*window).vsgrid1->caption(c).toStdString() == caption) return c;
        return -1;
    }
    // Writing through the model with EditRole is the way a cell editor stores its value, so the
    // window's own handling of an edit runs too. A failed ASSERT here leaves only this helper; the
    // calling test goes on.
    void type_cell(int row, const char* caption, const char* value) {
        auto* model = controls_of(*window).vsgrid1->model();
        controls_of(*window).vsgrid1->set_current(row, column(caption));
        ASSERT_TRUE(model->setData(model->index(row, column(caption)), QString::fromUtf8(value), Qt::EditRole));
    }

    std::unique_ptr<DocumentWindow> window;
};

TEST_P(DocumentWindowTest, OpensWithNoDocumentAndTheHeaderLaidOutFromItsRows) {
    EXPECT_EQ(controls_of(*window).lbtitle->text().toStdString(), "演示公司进仓单");
    EXPECT_FALSE(window->document_number());
    // The expectation is read from the same layout rows the window uses, so it follows the
    // template. Field i must show the i-th shown row, and the last index is the count less one.
    const Layout header = Layout::load(c(), "JCD1");
    auto shown = header.shown();
    ASSERT_EQ(window->last_field_index(), static_cast<int>(shown.size()) - 1);
    for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
        EXPECT_EQ(window->Label1()[i]->text().toStdString(), shown[i]->gridcaption);
        // isHidden is asked because the window itself is not shown: isVisible would be false for
        // each field, hidden or not.
        EXPECT_FALSE(window->Text1()[i]->isHidden());
        EXPECT_EQ(window->field_text(i), "");
    }
    // The check runs over 24 fields; those beyond the shown rows must be hidden.
    for (int i = static_cast<int>(shown.size()); i < 24; ++i) EXPECT_TRUE(window->Text1()[i]->isHidden());
    // A lookup shows its button; a pull field and a field without lookup do not.
    EXPECT_FALSE(window->Command1()[slot("供应商编码")]->isHidden());
    EXPECT_TRUE(window->Command1()[slot("采购单号")]->isHidden());
    EXPECT_TRUE(window->Command1()[slot("日期")]->isHidden());
    // Read-only fields are disabled.
    EXPECT_FALSE(window->Text1()[slot("单号")]->isEnabled());
    EXPECT_FALSE(window->Text1()[slot("入帐状态")]->isEnabled());
    EXPECT_TRUE(window->Text1()[slot("仓库")]->isEnabled());
    EXPECT_EQ(controls_of(*window).vsgrid1->row_count(), 0);
}

// A header row hidden before a column moves the shown fields up: the column
// is found in the field that shows it, not in the one its row would have had.
TEST_P(DocumentWindowTest, AColumnIsFoundInItsFieldWhenARowBeforeItIsHidden) {
    const Layout header = Layout::load(c(), "JCD1");
    const std::string first = header.shown().front()->fieldname;
    // The row about to be hidden must not be ck itself, or there would be no field left to find.
    ASSERT_FALSE(iequals(trim(first), "ck"));
    c().execute("update gridoption set vshow = 0 where tablename = ? and fieldname = ?", {"JCD1", first});
    // The window from SetUp was laid out before the update, so a new one is needed. It is built
    // first, and the assignment then destroys the old one.
    window = std::make_unique<DocumentWindow>(*catalog, *kinds::find_document_kind("进仓单"));
    window->open_without_document();
    ASSERT_GE(slot("仓库"), 0);
    // Lookup by column name and by caption must meet in the same field; the text written through
    // one is then read back through the other.
    EXPECT_EQ(window->slot_of_column("ck"), slot("仓库"));
    window->set_field_text(slot("仓库"), "主仓库");
    EXPECT_EQ(window->text_of_column("ck"), "主仓库");
}

TEST_P(DocumentWindowTest, ANewDocumentIsNumberedDefaultedAndStoredWithOneLine) {
    // No asks for a new document, Yes for a new line, and Cancel for neither.
    messages->answers = {ui::Answer::No};
    EXPECT_EQ(window->add_document_or_line(), DocumentWindow::NewChoice::Document);
    // The working date 20240305 followed by a three-digit counter, which starts at 001 because
    // JCD1 is still empty.
    EXPECT_EQ(text("单号"), "20240305001");
    EXPECT_EQ(window->document_number(), "20240305001");
    EXPECT_EQ(text("日期"), "2024-03-05");
    EXPECT_EQ(text("制单人"), "张三");
    EXPECT_EQ(text("单据类型"), "入库单");
    EXPECT_EQ(text("入帐状态"), "未入帐");
    // The header is in the table without a save, and its first line is there with it.
    EXPECT_EQ(c().scalar("select count(*) from JCD1 where dh = '20240305001'").integer(), 1);
    EXPECT_EQ(controls_of(*window).vsgrid1->row_count(), 1);

    // A second line waits until the first has goods.
    messages->answers = {ui::Answer::Yes};
    // The result names the choice made, not its success: Line is returned although the blank first
    // line prevented a second one.
    EXPECT_EQ(window->add_document_or_line(), DocumentWindow::NewChoice::Line);
    EXPECT_TRUE(messages->saw(kBlankLineExistsMessage));
    EXPECT_EQ(controls_of(*window).vsgrid1->row_count(), 1);
    // Written straight to the table, so the next attempt has to find the goods there and not only
    // in what the grid showed before.
    c().execute("update JCD2 set xh = 'A100'");
    messages->answers = {ui::Answer::Yes};
    window->add_document_or_line();
    EXPECT_EQ(controls_of(*window).vsgrid1->row_count(), 2);

    // Cancel creates nothing.
    messages->answers = {ui::Answer::Cancel};
    EXPECT_FALSE(window->add_document_or_line());
    EXPECT_EQ(c().scalar("select count(*) from JCD1").integer(), 1);
}

TEST_P(DocumentWindowTest, ALoadedDocumentShowsItsValuesByType) {
    c().execute("insert into JCD1 (dh, rq, ck, zje, rzzt) values ('20240301001', '2024-03-01', '一号库', 3, '未入帐')");
    c().execute("insert into JCD2 (dh, xh, pp, sl, dj, je) values ('20240301001', 'A1', 'P', 2, 1.5, 3)");
    window->load_document("20240301001");
    EXPECT_FALSE(window->busy());
    EXPECT_EQ(text("单号"), "20240301001");
    EXPECT_EQ(text("日期"), "2024-03-01");
    // Decimals go by the type of the field: the amounts show two, 3 as 3.00, and the price below
    // shows six, 1.5 as 1.500000.
    EXPECT_EQ(text("总金额"), "3.00");
    EXPECT_EQ(trim(text("仓库")), "一号库");
    // This field was left out of the insert. A null shows as empty, not as 0.00.
    EXPECT_EQ(text("付款金额"), "");
    ASSERT_EQ(controls_of(*window).vsgrid1->row_count(), 1);
    EXPECT_EQ(controls_of(*window).vsgrid1->text(0, column("单价")).toStdString(), "1.500000");
    EXPECT_EQ(controls_of(*window).vsgrid1->text(0, column("金额")).toStdString(), "3.00");

    // A number without a header shows every field empty and no lines.
    window->load_document("19990101001");
    // The fields of the document shown before must be cleared, not left standing under a number
    // that does not exist.
    EXPECT_EQ(text("单号"), "");
    EXPECT_EQ(controls_of(*window).vsgrid1->row_count(), 0);
}

TEST_P(DocumentWindowTest, TheGridRefusesReadOnlyCellsComputesAfterAnEditAndWalksWithEnter) {
    messages->answers = {ui::Answer::No};
    window->add_document_or_line();
    c().execute("update JCD2 set xh = 'A100', pp = 'P'");
    // The update went past the window, so the grid must read its lines again before its cells are
    // edited.
    window->rebind_lines();
    EXPECT_FALSE(window->allow_cell_edit(0, column("品牌")));
    EXPECT_TRUE(window->allow_cell_edit(0, column("数量")));

    type_cell(0, "数量", "4");
    type_cell(0, "单价", "2.675");
    // 4 times 2.675 is exactly 10.70. Rounding the price to 2.68 first would store 10.72.
    EXPECT_EQ(c().scalar("select je from JCD2").decimal_or_zero(), Decimal::from("10.70"));
    EXPECT_EQ(controls_of(*window).vsgrid1->text(0, column("金额")).toStdString(), "10.70");
    // 数量's second formula writes the column total into the header's 总数量.
    EXPECT_EQ(text("总数量"), "4.00");

    // Enter walks to the next editable, shown column; after the last it asks
    // for a new line or document.
    window->enter_in_cell(0, column("数量"));
    // 单价 is the next column after 数量 that is both shown and open for editing.
    EXPECT_EQ(controls_of(*window).vsgrid1->current_column(), column("单价"));
    // The question after the last column needs an answer; Cancel makes sure that nothing is added.
    messages->answers = {ui::Answer::Cancel};
    window->enter_in_cell(0, column("备注"));
    EXPECT_TRUE(messages->saw(kNewDocumentOrLineQuestion));
}

TEST_P(DocumentWindowTest, ARefusedCellValueKeepsTheCursorInItsCell) {
    messages->answers = {ui::Answer::No};
    window->add_document_or_line();
    c().execute("update JCD2 set xh = 'A100', pp = 'P'");
    window->rebind_lines();
    // This test types into a real cell editor and presses Enter, so the window has to be on
    // screen, unlike in the tests that write through the model.
    window->show();
    ui::Grid& grid = *controls_of(*window).vsgrid1;
    // indexWidget gives null when no editor is open in the cell, hence the check before typing.
    // settle lets what the key press queued finish before the cursor is looked at.
    auto type_with_enter = [&](const char* caption, const char* value) {
        grid.open_editor(0, column(caption));
        auto* editor = qobject_cast<QLineEdit*>(grid.view()->indexWidget(grid.model()->index(0, column(caption))));
        ASSERT_TRUE(editor);
        editor->setText(QString::fromUtf8(value));
        press_key(*editor, Qt::Key_Return);
        settle();
    };

    // No number for 数量: said, and the next number still lands in 数量.
    messages->clear();
    // 四 is a word, not digits, so the quantity is refused.
    type_with_enter("数量", "四");
    // Exactly one message: closing the editor must not report the same value a second time.
    EXPECT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(grid.current_column(), column("数量"));
    type_with_enter("数量", "4");
    EXPECT_EQ(c().scalar("select sl from JCD2").decimal_or_zero(), Decimal(4));
    // An accepted value lets Enter walk on, so the earlier stay in 数量 was due to the refusal.
    EXPECT_EQ(grid.current_column(), column("单价"));
}

TEST_P(DocumentWindowTest, TheArrowsStepThroughTheHeadersInNumberOrder) {
    // Two numbers of one day and one of the next, so that stepping also has to cross the change of
    // day.
    for (const char* dh : {"20240301001", "20240301002", "20240302001"})
        c().execute("insert into JCD1 (dh) values (?)", {dh});
    c().execute("insert into JCD2 (dh) values ('20240301005')");  // lines alone are never reached
    window->show_next_document();  // no document: nothing happens
    EXPECT_TRUE(messages->shown.empty());
    window->load_document("20240301002");
    window->show_next_document();
    // 20240301005 lies between the two numbers and would have come next if lines without a header
    // counted.
    EXPECT_EQ(window->document_number(), "20240302001");
    window->show_next_document();
    EXPECT_TRUE(messages->saw("数据已移动到最后一条."));
    // At the end the message is shown and the document stays as it is.
    EXPECT_EQ(window->document_number(), "20240302001");
    window->show_previous_document();
    // Two steps back from 20240302001: first to 20240301002, then to 20240301001, where the third
    // step reports the top.
    window->show_previous_document();
    EXPECT_EQ(window->document_number(), "20240301001");
    window->show_previous_document();
    EXPECT_TRUE(messages->saw("数据已移动到最上一条."));
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentWindowTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
