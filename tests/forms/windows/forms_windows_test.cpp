/*
 * Drives the footer totals, record deletion, pick list and single-record windows against a real
 * test database, once for each value of EngineValues. The fixture builds the table lsda from field
 * rows, and its helpers add three records and show them in a grid through a data control. Message
 * boxes are scripted: a test queues its answers before the call and afterwards reads what was
 * shown. The windows work on the context's connection while the checks mostly read over the
 * fixture's own, so an expected value must have reached the database, not just the widgets.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "forms/footer_window.h"
#include "forms/form_roles.h"
#include "forms/forms_test_support.h"
#include "metadata/grid_select.h"
#include "forms/pick_list_window.h"
#include "forms/record_deletion.h"
#include "forms/records/single_record.h"
#include "forms/single_record_window.h"
#include "metadata/table_rebuild.h"
#include "platform/ui/data_control.h"
#include "platform/ui/focus_return.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/twips.h"
#include "session/login_context.h"
#include "support/windows/keys.h"

using namespace morvantis;
using namespace morvantis::forms;
using namespace morvantis::metadata;

namespace {

// A window with `count` label and value-box pairs, as list windows and
// header forms carry them.
class FieldWindow : public QWidget, public FieldArrays {
public:
    // Every pair starts hidden, so a box found visible later was shown by the code under test. The
    // widgets are children of this window, which deletes them; the vectors only point at them.
    explicit FieldWindow(int count) {
        for (int k = 0; k < count; ++k) {
            labels.push_back(new QLabel(this));
            texts.push_back(new QLineEdit(this));
            labels.back()->hide();
            texts.back()->hide();
        }
    }
    std::vector<QLabel*>& Label1() override { return labels; }
    std::vector<QLineEdit*>& Text1() override { return texts; }
    std::vector<QLabel*> labels;
    std::vector<QLineEdit*> texts;
};

class FormsWindowsTest : public morvantis::testing::FormsTest {
protected:
    // The order matters: rebuild_table takes the columns of lsda from the field rows, so these
    // must be stored first. The context then gets a second connection to the same database,
    // separate from the one the tests use to prepare and check data.
    void SetUp() override {
        FormsTest::SetUp();
        morvantis::testing::add_field_rows(*connection, "lsda", morvantis::testing::list_rows());
        rebuild_table(*connection, *connection, "lsda", RebuildData::Empty);
        context.account_connection = test_server->connect(database);
        context.account_connection_string = context.account_connection->connection_string();
    }
    // The values are chosen for the checks: sl adds up to 1 + 2 + 4 = 7 and je to 10 + 20 + 40 =
    // 70. The first code has a leading blank, which also sorts it first, and the second record has
    // a NULL name.
    void add_list_rows() {
        connection->execute("insert into lsda (bm, mc, sl, je) values (' 01', 'A', 1, 10)");
        connection->execute("insert into lsda (bm, mc, sl, je) values ('02', null, 2, 20)");
        connection->execute("insert into lsda (bm, mc, sl, je) values ('03', 'C', 4, 40)");
    }
    // The control needs its connection and select before refresh can open the records, and the
    // grid is bound last. The order by bm fixes the row positions the tests rely on: 0 is ' 01', 1
    // is '02', 2 is '03'.
    void open_list(ui::DataControl& control, ui::Grid& grid) {
        control.set_connection(*context.account_connection);
        control.set_record_source(build_grid_select(*context.account_connection, "lsda", SelectMode::Shown) +
                                  " order by bm");
        control.refresh();
        grid.bind(&control);
    }
    session::LoginContext context;
    ui::ScopedScriptedMessages messages;
};

TEST_P(FormsWindowsTest, DeletionAsksDeletesAndRefreshesTheListAndFooter) {
    FieldWindow list(8);
    ui::DataControl control;
    ui::Grid grid;
    open_list(control, grid);
    auto footer = [&] { show_gridoption_totals(list, control, grid, false, "lsda"); };

    // An empty list: no question, no message.
    EXPECT_EQ(delete_current_record(control, &grid, footer), DeleteOutcome::NoRecord);
    EXPECT_TRUE(messages->shown.empty());

    add_list_rows();
    control.refresh();
    footer();
    EXPECT_EQ(list.texts[0]->text(), "7.00");
    // The answer must be queued before the call that asks. The current record is the first, stored
    // as ' 01', and the question is expected to name it without the blank. After No, all three
    // records must still be there.
    messages->answers.push_back(ui::Answer::No);
    EXPECT_EQ(delete_current_record(control, &grid, footer), DeleteOutcome::Declined);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, "确认要删除编码:01吗?");
    EXPECT_EQ(messages->shown[0].icon, ui::Icon::Question);
    EXPECT_EQ(connection->scalar("select count(*) from lsda").integer(), 3);

    // Position 2 is '03'. Deleting it leaves 1 + 2 = 3 and 10 + 20 = 30 for the footer, and the
    // list is back on its first record.
    control.recordset().move_to(2);
    messages->answers.push_back(ui::Answer::Yes);
    EXPECT_EQ(delete_current_record(control, &grid, footer), DeleteOutcome::Deleted);
    EXPECT_EQ(connection->scalar("select count(*) from lsda where bm='03'").integer(), 0);
    EXPECT_EQ(grid.row_count(), 2);
    EXPECT_EQ(control.recordset().position(), 0);
    EXPECT_EQ(list.labels[0]->text(), "数量");
    EXPECT_EQ(list.texts[0]->text(), "3.00");
    EXPECT_EQ(list.texts[1]->text(), "30.00");
    EXPECT_FALSE(messages->saw("删除失败!"));

    // A failure after the delete is not called a failed delete.
    messages->answers.push_back(ui::Answer::Yes);
    // The callback throws only after the record is gone, so the outcome must differ from a failed
    // delete: the count falls from 2 to 1 and no failure message appears. This has to run before
    // the table is dropped, because the messages accumulate and saw would find the later one.
    EXPECT_EQ(delete_current_record(control, &grid, [] { throw std::runtime_error("合计"); }),
              DeleteOutcome::RefreshFailed);
    EXPECT_FALSE(messages->saw("删除失败!"));
    EXPECT_EQ(connection->scalar("select count(*) from lsda").integer(), 1);

    // The delete itself fails: "删除失败!".
    connection->execute("drop table lsda");
    messages->answers.push_back(ui::Answer::Yes);
    EXPECT_EQ(delete_current_record(control, &grid, footer), DeleteOutcome::DeleteFailed);
    EXPECT_TRUE(messages->saw("删除失败!"));
}

TEST_P(FormsWindowsTest, FooterWithMoreTotalsThanPairsSaysSo) {
    add_list_rows();
    FieldWindow list(1);
    ui::DataControl control;
    ui::Grid grid;
    open_list(control, grid);
    // lsda has two totals, as the deletion test shows, but this window has one pair. The first
    // total is still shown, one message reports the shortage and the result is false. isVisibleTo
    // asks whether the box would show with its window, so the window itself need not be open.
    EXPECT_FALSE(show_gridoption_totals(list, control, grid, false, "lsda"));
    EXPECT_EQ(list.texts[0]->text(), "7.00");
    EXPECT_TRUE(list.texts[0]->isVisibleTo(&list));
    EXPECT_EQ(messages->shown.size(), 1u);
}

TEST_P(FormsWindowsTest, PickListFillsTheOpenersBoxesFromTheLookedUpOneOn) {
    add_list_rows();
    FieldWindow opener(4);
    opener.texts[2]->setEnabled(false);
    int changes = 0;
    for (auto* box : opener.texts) QObject::connect(box, &QLineEdit::textChanged, [&] { ++changes; });

    PickListWindow list(context);
    // The box number counts from 1, so 2 means texts[1]. Row 1 of the list ('02', NULL, 2)
    // therefore goes into texts[1], texts[2] and texts[3], and texts[0] stays untouched.
    list.prepare(&opener, 2, "编码", "select bm as 编码, mc as 名称, sl from lsda order by bm");
    EXPECT_EQ(list.lookup_field_index(), 2);
    EXPECT_EQ(list.opener(), &opener);
    EXPECT_EQ(list.Label1->text(), "编码");
    ASSERT_EQ(list.vsgrid1->column_count(), 3);
    ASSERT_TRUE(list.pick_row(1));
    EXPECT_EQ(opener.texts[0]->text(), "");
    EXPECT_EQ(opener.texts[1]->text(), "02");
    EXPECT_EQ(opener.texts[2]->text(), "");  // NULL copies as empty text, into a disabled box too
    EXPECT_EQ(opener.texts[3]->text(), "2.00");  // as the grid shows it
    EXPECT_EQ(changes, 2);  // "" into an empty box is no change
    EXPECT_EQ(list.result(), QDialog::Accepted);

    // Columns past the opener's last box are left out; Esc copies nothing.
    PickListWindow second(context);
    // Starting at box 4, the last one, only bm has a place; mc and sl are dropped.
    second.prepare(&opener, 4, "编码", "select bm, mc, sl from lsda order by bm");
    ASSERT_TRUE(second.pick_row(2));
    EXPECT_EQ(opener.texts[3]->text(), "03");
    PickListWindow third(context);
    third.prepare(&opener, 1, "编码", "select bm from lsda order by bm");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&third, &escape);
    EXPECT_EQ(third.result(), QDialog::Rejected);
    EXPECT_EQ(opener.texts[0]->text(), "");
    // The list has rows 0 to 2, so row 7 must be refused with false.
    EXPECT_FALSE(third.pick_row(7));

    // A refused select leaves the opener and box alone.
    PickListWindow broken(context);
    broken.prepare(&opener, 1, "编码", "select bm from lsda order by bm");
    // The first prepare succeeded, so there is a state to keep: box 1 and its opener. A prepare
    // that throws must not have replaced either with the new arguments.
    EXPECT_THROW(broken.prepare(nullptr, 9, "x", "select nothing from nowhere"), std::exception);
    EXPECT_EQ(broken.lookup_field_index(), 1);
    EXPECT_EQ(broken.opener(), &opener);
}

// Esc closes the pick list; the box the lookup came from has the keyboard
// again, so the clerk types on where he was (and the menu's keys work).
TEST_P(FormsWindowsTest, EscInThePickListGivesTheFocusBackToItsBox) {
    ui::ActivationReturn activation;
    add_list_rows();
    FieldWindow opener(3);
    for (auto* box : opener.texts) box->show();
    opener.show();
    opener.activateWindow();
    morvantis::testing::settle();
    opener.texts[1]->setFocus();
    morvantis::testing::settle();
    ASSERT_EQ(QApplication::focusWidget(), opener.texts[1]);
    QWidget* shown_list = nullptr;
    // The timer is set before the call because show_pick_list does not return until the list is
    // closed. The modal list runs its own event loop, which fires the timer, and Esc then ends
    // that loop. Without the queued key the test would wait forever.
    QTimer::singleShot(0, [&shown_list] {
        shown_list = QApplication::activeModalWidget();
        if (!shown_list) return;
        morvantis::testing::settle();  // the list is the active window, as when the clerk reads it
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(shown_list, &escape);
    });
    show_pick_list(context, &opener, 2, "编码", "select bm as 编码 from lsda order by bm");
    morvantis::testing::settle();
    // The pointer is only compared with null here, as the dialog may already be destroyed. A null
    // means that no modal window was open when the timer fired, so the focus checks below would
    // prove nothing.
    ASSERT_NE(shown_list, nullptr);
    EXPECT_EQ(opener.texts[1]->text(), "");
    EXPECT_EQ(QApplication::activeWindow(), &opener);
    EXPECT_EQ(QApplication::focusWidget(), opener.texts[1]);
}

TEST_P(FormsWindowsTest, PickListColumnsFitTheirContents) {
    const std::string name = "华东地区建材装饰工程有限责任公司第二分公司";
    connection->execute("insert into gysda (gysbm, gysmc, dq) values ('G01', ?, '华东')", {name});
    FieldWindow opener(3);
    PickListWindow list(context);
    list.prepare(&opener, 1, "供应商编码", "select gysbm as 供应商编码, gysmc as 供应商名称, dq as 地区 from gysda");
    QTableView* view = list.vsgrid1->view();
    // Column 1 holds the long name. Its width is measured in the view's own font, so the check
    // does not depend on the fonts of the machine.
    EXPECT_GE(view->columnWidth(1), view->fontMetrics().horizontalAdvance(QString::fromStdString(name)));
}

TEST_P(FormsWindowsTest, SingleRecordFormShowsAndSavesTheCompanyRow) {
    connection->execute("update company set gsmc=?, dh=?", {"旧公司", "123"});
    SingleRecordWindow form(context, "company");
    form.load();
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_EQ(form.labels_shown(), 9);
    EXPECT_EQ(form.Label1()[8]->text(), "联系人");
    EXPECT_FALSE(form.Label1()[9]->isVisibleTo(&form));
    // Heights are reckoned in twips and converted to pixels for the widget. The nine labels need
    // four steps of 370 above the base of 1200, which is 2680 twips.
    EXPECT_EQ(form.height(), ui::twips_to_pixels(4 * 370 + 1200));
    EXPECT_EQ(form.Text1()[0]->text(), "旧公司");
    EXPECT_EQ(form.Text1()[2]->text(), "123");

    // Blanks around a value are cut off on saving, and a box that was emptied must replace the old
    // '123' with empty text.
    form.Text1()[0]->setText("  新公司 ");
    form.Text1()[2]->setText("");
    form.Text1()[8]->setText("张三");
    ASSERT_TRUE(form.save());
    EXPECT_TRUE(messages->saw("保存成功!"));
    auto row = connection->query("select gsmc, dh, lxr from company").rows.at(0);
    EXPECT_EQ(row[0].text(), "新公司");
    EXPECT_EQ(row[1].text(), "");
    EXPECT_EQ(row[2].text(), "张三");

    // A value too long for its column: nothing of the save is written.
    form.Text1()[0]->setText("别的公司");
    // The new name in the first box would fit by itself. It must still not be stored, because the
    // 21 digits fail in a column of 20 and the save is all or nothing.
    form.Text1()[4]->setText(std::string(21, '9').c_str());  // 邮编 VarChar(20)
    EXPECT_FALSE(form.save());
    EXPECT_TRUE(messages->saw("保存失败,请确认数据的正确性和数据的长度"));
    EXPECT_EQ(connection->scalar("select gsmc from company").text(), "新公司");

    // One step more adds 370 twips: 1200, then 1570. The second argument is the limit, so 13 out
    // of 12 gives no height at all.
    EXPECT_EQ(single_record_form_height(1, 12), 1200);
    EXPECT_EQ(single_record_form_height(2, 12), 1570);
    EXPECT_FALSE(single_record_form_height(13, 12));
}

INSTANTIATE_TEST_SUITE_P(Engines, FormsWindowsTest, morvantis::testing::EngineValues(),
                         morvantis::testing::EngineName);

}  // namespace
