// The expense-account picker driven as an operator drives it, on both
// engines: the tree with the limits, leaves taken and parents not, the pick
// acting on this opening's selection only, and the modal call answered
// from a timer so that nothing blocks.
#include "ledger/accounts/windows/expense_account_picker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidgetItem>
#include <functional>

#include "ledger/accounts/windows/account_picker.h"
#include "ledger/accounts/account_test_support.h"
#include "ledger/accounts/windows/account_tree_widget.h"
#include "ledger/accounts/windows/recording_pick_target.h"
#include "platform/ui/picture_button.h"
#include "support/windows/keys.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

using namespace ledger;

class ExpenseAccountPickerTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        replace_chart(c(), {{"101", "现金"},
                            {"551", "管理费用", 1, "损益"},
                            {"551001", "办公费", 2, "损益"},
                            {"551002", "差旅费", 2, "损益"},
                            {"551002001", "国内差旅", 3, "损益"},
                            {"551003", "业务招待费", 2, "损益"},
                            {"551003001", "宴请", 3, "损益"},
                            {"551003001001", "客户宴请", 4, "损益"}});
        c().execute("update km_code1 set kmsx=? where CCODE='551001'", {Decimal::from("500.00")});
        c().execute("update km_code1 set kmsx=? where CCODE='551002001'", {Decimal::from("1200.50")});
        c().execute("update km_code1 set kmsx=null where CCODE='551003'");
    }
    void select(AccountTreeWidget& tree, const std::string& code) {
        QTreeWidgetItem* item = tree.item_of_code(code);
        ASSERT_TRUE(item) << code;
        tree.clearSelection();
        tree.setCurrentItem(item);
        item->setSelected(true);
    }
};

TEST_P(ExpenseAccountPickerTest, TreeOfThreeLevelsWithEachAccountsLimit) {
    RecordingPickTarget target;
    ExpenseAccountPickerWindow picker(c(), target);
    picker.load();
    EXPECT_EQ(picker.windowTitle().toStdString(), "费用科目编码");
    std::vector<std::string> texts;
    for (auto& node : picker.TreeView1->nodes()) texts.push_back(node.text);
    const std::string pad(14, ' ');  // six-character codes padded to 20
    EXPECT_EQ(texts, (std::vector<std::string>{"101" + std::string(17, ' ') + "现金(0)",
                                               "551" + std::string(17, ' ') + "管理费用(0)",
                                               "551001" + pad + "办公费(500)",
                                               "551002" + pad + "差旅费(0)",
                                               "551002001" + std::string(11, ' ') + "国内差旅(1200.5)",
                                               "551003" + pad + "业务招待费()",
                                               "551003001" + std::string(11, ' ') + "宴请(0)"}));
    EXPECT_FALSE(picker.TreeView1->selected_node().has_value());
}

TEST_P(ExpenseAccountPickerTest, OnlyLeavesAreTaken) {
    RecordingPickTarget target;
    ExpenseAccountPickerWindow picker(c(), target);
    picker.load();
    // Nothing selected in this opening: nothing taken.
    EXPECT_FALSE(picker.pick_selected());
    // Parents, also of a level the tree does not show, stay in the picker.
    for (const char* parent : {"551", "551002", "551003001"}) {
        select(*picker.TreeView1, parent);
        EXPECT_FALSE(picker.pick_selected()) << parent;
    }
    // A leaf gone from the chart meanwhile is no leaf.
    select(*picker.TreeView1, "551001");
    c().execute("delete from km_code1 where CCODE='551001'");
    EXPECT_FALSE(picker.pick_selected());
    EXPECT_TRUE(target.picks.empty());
    EXPECT_FALSE(picker.picked());

    select(*picker.TreeView1, "551002001");
    press_key(*picker.TreeView1, Qt::Key_Return);
    EXPECT_EQ(target.picks, std::vector<std::string>{"551002001/国内差旅"});
    EXPECT_TRUE(picker.picked());
    EXPECT_TRUE(messages->shown.empty());
}

// The call as the document windows make it, answered once the picker shows.
TEST_P(ExpenseAccountPickerTest, PickReturnsThePickOrNothingAfterTheExit) {
    auto answer_with = [](std::function<void(ExpenseAccountPickerWindow&)> act) {
        QTimer::singleShot(0, [act] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* picker = qobject_cast<ExpenseAccountPickerWindow*>(window); picker && picker->isVisible()) {
                    act(*picker);
                    return;
                }
            ADD_FAILURE() << "no picker shown";
        });
    };
    RecordingPickTarget target;
    answer_with([](ExpenseAccountPickerWindow& picker) {
        QTreeWidgetItem* item = picker.TreeView1->item_of_code("101");
        picker.TreeView1->setCurrentItem(item);
        item->setSelected(true);
        picker.pick_selected();
    });
    EXPECT_TRUE(pick_expense_account(context, target));
    EXPECT_EQ(target.picks, std::vector<std::string>{"101/现金"});

    // A new opening starts with nothing selected: the earlier pick is not kept.
    answer_with([](ExpenseAccountPickerWindow& picker) {
        EXPECT_FALSE(picker.pick_selected());
        picker.uc_exit1->Command1->click();
    });
    EXPECT_FALSE(pick_expense_account(context, target));
    EXPECT_EQ(target.picks.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Engines, ExpenseAccountPickerTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
