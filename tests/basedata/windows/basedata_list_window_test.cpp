// The base-data list windows with the demonstration rows: every list opens
// from the catalogue with its rows, the add and modify windows over a list,
// deletion, and the opening stock's start button reloading its list.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "basedata/windows/basedata_list_window.h"
#include "servermanager/demo_data.h"
#include "basedata/system_start.h"
#include "forms/add_modify_window.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "orvexa/program_windows.h"
#include "session/login_context.h"
#include "shell/menu_table.h"
#include "session/window_catalog.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

using namespace basedata;

// Loads the demonstration rows before each test; the row counts, codes and totals expected below
// come from them, so a change in that data has to be followed here.
class BaseDataWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        servermanager::load_demo_data(c());
    }
    // A value that does not convert becomes -1, which no count(*) can equal, so the comparison
    // fails instead of passing on a zero.
    std::int64_t count(const std::string& sql) { return c().scalar(sql).decimal_or_zero().to_int64().value_or(-1); }
    std::unique_ptr<BaseDataListWindow> open(const std::string& name) {
        // The window is built directly, without the catalogue's right check, so load() has to be
        // called here. The name must be a known list, as the lookup's result is dereferenced
        // unchecked.
        auto window = std::make_unique<BaseDataListWindow>(*catalog, *find_basedata_list(name));
        window->load();
        return window;
    }
};

TEST_P(BaseDataWindowTest, EveryListOpensFromItsMenuEntryWithItsRowsInOrder) {
    // 5502 goes in before 5501 so that finding 5501 in row 0 proves sorting and not insertion
    // order. Account 1001 has kmsx 0 and must stay out of the limits list.
    c().execute("insert into km_code1 (CCODE, ccode_name, kmsx) values ('5502', '管理费用', 3000)");
    c().execute("insert into km_code1 (CCODE, ccode_name, kmsx) values ('5501', '营业费用', 5000)");
    c().execute("insert into km_code1 (CCODE, ccode_name, kmsx) values ('1001', '现金', 0)");
    orvexa::register_program_windows(*catalog);

    // The right each menu entry checks is the list's.
    std::map<std::string, std::string> menu_rights;
    // A std::function is needed because the lambda calls itself for the children. It gathers the
    // right of each entry that names a window, at any depth of the menu.
    std::function<void(const std::vector<shell::MenuEntry>&)> walk = [&](const std::vector<shell::MenuEntry>& es) {
        for (auto& e : es) {
            if (!e.window.empty()) menu_rights[e.window] = e.right;
            walk(e.children);
        }
    };
    for (auto& menu : shell::main_menus()) walk(menu.entries);

    // The loop would pass quietly with a list missing, so the number is fixed here.
    ASSERT_EQ(basedata_lists().size(), 14u);
    for (const BaseDataList& list : basedata_lists()) {
        SCOPED_TRACE(list.window);
        ASSERT_TRUE(catalog->has(list.window));
        QWidget* opened = nullptr;
        // This list is opened by name, with no menu right compared. For the others, a window
        // absent from the menus yields an empty right from the map, which fails against a list
        // that has one.
        if (list.window == "frmfyxe") {
            opened = catalog->open(list.window);
        } else {
            EXPECT_EQ(menu_rights[list.window], list.right);
            ASSERT_TRUE(catalog->run_function(list.right, list.window));
            opened = catalog->registry().find(list.window);
        }
        auto* window = dynamic_cast<BaseDataListWindow*>(opened);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(messages->shown.empty()) << (messages->shown.empty() ? "" : messages->shown[0].text);
        EXPECT_EQ(window->lbtitle->text().toStdString(), "演示公司" + list.title);
        EXPECT_EQ(window->windowTitle().toStdString(), list.caption);
        // A list with no table of its own is the limits list, which shows the accounts with kmsx
        // above 0.
        std::int64_t expected = list.table.empty() ? count("select count(*) as n from km_code1 where kmsx>0")
                                                   : count("select count(*) as n from " + list.table);
        // Without this, an empty table and an empty grid would agree and prove nothing.
        EXPECT_GT(expected, 0);
        EXPECT_EQ(window->vsgrid1->row_count(), expected);
        // Choosing the entry again brings the same window forward.
        if (!list.right.empty()) {
            ASSERT_TRUE(catalog->run_function(list.right, list.window));
            EXPECT_EQ(catalog->registry().find(list.window), opened);
        }
    }
    auto* customers = dynamic_cast<BaseDataListWindow*>(catalog->registry().find("frmkhda"));
    EXPECT_EQ(customers->vsgrid1->text(0, 0).toStdString(), "家装公司");
    EXPECT_EQ(customers->vsgrid1->text(0, 1).toStdString(), "K004");
    auto* limits = dynamic_cast<BaseDataListWindow*>(catalog->registry().find("frmfyxe"));
    EXPECT_EQ(limits->vsgrid1->text(0, 0).toStdString(), "5501");
    // This list has no add button: the pointer is null, so code shared by the lists has to test it
    // before use.
    EXPECT_EQ(limits->add_record1, nullptr);
    auto* receivables = dynamic_cast<BaseDataListWindow*>(catalog->registry().find("frmqcys"));
    EXPECT_EQ(receivables->footer(), (std::vector<std::pair<std::string, std::string>>{
                                         {"期初金额", "98500.00"}, {"期初返利", "1200.00"}}));
    catalog->registry().close_all();
}

TEST_P(BaseDataWindowTest, AddAndModifyWindowsWriteThroughTheListAndRefreshItsFooter) {
    // The add and modify windows are given a reference to the list; declared first, it is
    // destroyed after them.
    auto list = open("frmqcys");
    forms::AddModifyWindow add(context, forms::AddModifyMode::Add, *list, "qcys");
    ASSERT_TRUE(add.load());
    EXPECT_EQ(add.windowTitle().toStdString(), "新增窗口");
    EXPECT_EQ(add.Label1()[0]->text().toStdString(), "客户编码");
    // The form has more labels than this table has fields: the last field index is 3, so label 4
    // must be hidden.
    EXPECT_FALSE(add.Label1()[4]->isVisibleTo(&add));
    EXPECT_TRUE(add.Command1()[0]->isVisibleTo(&add));   // a lookup
    EXPECT_FALSE(add.Command1()[2]->isVisibleTo(&add));
    EXPECT_FALSE(add.Text1()[1]->isEnabled());            // read-only
    EXPECT_EQ(add.Text1()[2]->text().toStdString(), "0");  // default
    // Whole-number division: 5976 / 15 is 398.4, so the left edge is expected at 398.
    EXPECT_EQ(add.Text1()[1]->geometry().left(), 5976 / 15);
    EXPECT_EQ(add.last_field_index(), 3);

    add.Text1()[0]->setText("K002");
    add.Text1()[1]->setText("南湖装饰材料店");
    add.Text1()[2]->setText("1500");
    EXPECT_TRUE(add.save());
    EXPECT_EQ(list->vsgrid1->row_count(), 3);
    // The two demonstration rows total 98500.00; adding 1500 gives 100000.00 without reopening the
    // list.
    EXPECT_EQ(list->footer()[0], (std::pair<std::string, std::string>{"期初金额", "100000.00"}));

    // The modify window opens on the current record with its values.
    messages->clear();
    // The modify window takes its values from the recordset's current record, so the position is
    // set before it is built.
    list->Adodc1->recordset().move_first();
    forms::AddModifyWindow modify(context, forms::AddModifyMode::Modify, *list, "qcys");
    ASSERT_TRUE(modify.load());
    EXPECT_EQ(modify.Text1()[0]->text().toStdString(), "K001");
    EXPECT_EQ(modify.Text1()[2]->text().toStdString(), "12500.00");
    modify.Text1()[2]->setText("500");
    EXPECT_TRUE(modify.save());
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"保存成功!"});
    // 100000.00 less the old 12500.00 plus the new 500.00 is 88000.00.
    EXPECT_EQ(list->footer()[0], (std::pair<std::string, std::string>{"期初金额", "88000.00"}));
    EXPECT_EQ(c().scalar("select je from qcys where khbm='K001'").decimal()->fixed(2), "500.00");

    // A failing save leaves the window open and the list as it was.
    messages->clear();
    // K003 already belongs to another row, so the change of code must be refused as a duplicate.
    modify.Text1()[0]->setText("K003");
    EXPECT_FALSE(modify.save());
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"客户编码已经存在!"});
    EXPECT_EQ(list->vsgrid1->row_count(), 3);
}

TEST_P(BaseDataWindowTest, DeleteAndModifyOnAnEmptyList) {
    auto list = open("frmqcyf");
    messages->answers = {ui::Answer::Yes};
    // The grid's current row decides which record is deleted: the second of two goes, and the
    // footer falls to the first row's amount.
    list->vsgrid1->set_current(1, 0);
    list->delete_record();
    EXPECT_EQ(count("select count(*) as n from qcyf"), 1);
    EXPECT_EQ(list->vsgrid1->row_count(), 1);
    EXPECT_EQ(list->footer()[0], (std::pair<std::string, std::string>{"期初金额", "35000.00"}));

    messages->clear();
    // The table is emptied before the window loads, so there is no current record; modifying must
    // end in one message.
    c().execute("delete from zy");
    auto summaries = open("frmzy");
    summaries->modify_record();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{kNothingToModifyMessage});
}

TEST_P(BaseDataWindowTest, StartButtonReloadsTheOpeningStockAndLocksTheOpeningFields) {
    auto stock = open("frmspdamx");
    messages->answers = {ui::Answer::Yes};
    stock->Command1->click();
    EXPECT_EQ(messages->texts().back(), kStartDoneMessage);
    // A start adds one ledger row per balance row and keeps those already there, so the counts
    // agree only because the ledger was empty before.
    EXPECT_EQ(count("select count(*) as n from sptz"), count("select count(*) as n from spdamx"));
    // The reloaded list shows the current stock equal to the opening stock.
    int rows = stock->vsgrid1->row_count();
    ASSERT_GT(rows, 0);
    // The cells are compared as text, so quantities and their formatting both have to match; the
    // check above keeps the loop from running zero times.
    for (int r = 0; r < rows; ++r) EXPECT_EQ(stock->vsgrid1->text(r, 7), stock->vsgrid1->text(r, 10)) << r;

    // The opening quantity and cost are locked in the modify window now.
    forms::AddModifyWindow modify(context, forms::AddModifyMode::Modify, *stock, "spdamx");
    ASSERT_TRUE(modify.load());
    EXPECT_FALSE(modify.Text1()[7]->isEnabled());
    EXPECT_FALSE(modify.Text1()[8]->isEnabled());
    EXPECT_TRUE(modify.Text1()[9]->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Engines, BaseDataWindowTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
