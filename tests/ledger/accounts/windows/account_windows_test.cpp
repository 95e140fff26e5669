// The chart of accounts windows driven as an operator drives them, on both
// engines: the chart window from its menu entry with its class tabs, the
// three dialogs writing the table before the tree, delete with its
// question and refusals, the picker's return to its opener, the opening
// balances with their check on leaving, and the voucher types list.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <functional>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>

#include "basedata/windows/basedata_list_window.h"
#include "forms/list_window.h"
#include "ledger/accounts/account_codes.h"
#include "ledger/accounts/windows/account_picker.h"
#include "ledger/accounts/account_test_support.h"
#include "ledger/accounts/windows/account_tree_widget.h"
#include "ledger/accounts/chart_of_accounts.h"
#include "ledger/accounts/windows/chart_window.h"
#include "ledger/accounts/opening_balances.h"
#include "ledger/accounts/windows/opening_balances_window.h"
#include "ledger/accounts/windows/recording_pick_target.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_button.h"
#include "printing/windows/print_test_support.h"
#include "orvexa/program_windows.h"
#include "session/rights.h"
#include "support/windows/keys.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

using namespace ledger;

// Qt carries out deleteLater() through a DeferredDelete event that waits for the event loop.
// Sending those events at once, with nullptr for any receiver, lets a test see right away that a
// closed window or dialog is gone.
void run_deferred_deletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The codes come in the order of tree.nodes(), and the tests compare the whole vector, so a node
// in the wrong place fails as surely as a missing one: 102001 has to stand between 102 and 103.
std::vector<std::string> node_codes(const AccountTreeWidget& tree) {
    std::vector<std::string> codes;
    for (auto& node : tree.nodes()) codes.push_back(node.code);
    return codes;
}

// Fixture for the window tests. It registers the program's windows in the catalog, so a test opens
// them by menu text and window name. The messages object records what the windows say, and its
// answers, set beforehand, reply to their questions.
class AccountWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        orvexa::register_program_windows(*catalog);
    }
    // The order matters: the windows are closed and their pending deletions carried out while the
    // base fixture still stands, and it is taken down last.
    void TearDown() override {
        catalog->registry().close_all();
        run_deferred_deletes();
        WindowTest::TearDown();
    }
    void use_chart(const std::vector<ChartRow>& rows) { replace_chart(c(), rows); }
    // A result that is no integer becomes -1, so a failed read cannot pass for a count of 0 where
    // a test expects no rows.
    std::int64_t count(const std::string& sql, const db::Params& params = {}) {
        return c().scalar(sql, params).integer().value_or(-1);
    }
    // Opens the chart through the catalog, then looks it up in the registry. The result is null if
    // nothing is registered under that name or the window is of another class, so callers assert
    // on it before use.
    ChartOfAccountsWindow* open_chart() {
        EXPECT_TRUE(catalog->run_function("会计科目", "frmkjkm"));
        return dynamic_cast<ChartOfAccountsWindow*>(catalog->registry().find("frmkjkm"));
    }
    // Makes one account both the current and the selected item. The old selection is cleared
    // first, and setSelected is called as well because setCurrentItem selects or not depending on
    // the selection mode. The assertion leaves this helper alone; the calling test runs on.
    void select(AccountTreeWidget& tree, const std::string& code) {
        QTreeWidgetItem* item = tree.item_of_code(code);
        ASSERT_TRUE(item) << code;
        tree.clearSelection();
        tree.setCurrentItem(item);
        item->setSelected(true);
    }
};

TEST_P(AccountWindowTest, ChartWindowShowsTheTreePerClassTab) {
    ChartOfAccountsWindow* chart = open_chart();
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->lbtitle->text().toStdString(), "演示公司会计科目");
    EXPECT_EQ(chart->windowTitle().toStdString(), "会计科目");
    // Tabs are addressed by index in these tests: 0 is the whole chart, then 1 资产, 2 负债, 3 权益, 4
    // 成本 and 5 损益.
    EXPECT_EQ(chart->TabStrip1->count(), 6);
    EXPECT_EQ(chart->TabStrip1->tabText(5).toStdString(), "损益类");
    // The whole chart, nothing selected, no class to add into.
    EXPECT_EQ(chart->TreeView1->topLevelItemCount(), count("select count(*) from km_code1 where igrade=1"));
    // nodes() covers the sub-levels too, while topLevelItemCount() above counts the roots.
    // Together they show that no account was dropped and that no sub-account was hung at the top.
    EXPECT_EQ(chart->TreeView1->nodes().size(), static_cast<std::size_t>(count("select count(*) from km_code1")));
    EXPECT_FALSE(chart->TreeView1->selected_node());
    EXPECT_FALSE(chart->Command5->isEnabled());
    EXPECT_FALSE(chart->Command6->isEnabled());
    // A third-level account: its parent item must be 207001, the account one level up, and not the
    // level-1 account.
    QTreeWidgetItem* vat = chart->TreeView1->item_of_code("207001001");
    ASSERT_TRUE(vat);
    EXPECT_EQ(AccountTreeWidget::node_of(*vat->parent()).code, "207001");

    // 负债类: its accounts alone, the first one selected.
    chart->TabStrip1->setCurrentIndex(2);
    for (auto& node : chart->TreeView1->nodes())
        EXPECT_EQ(find_account(c(), node.code)->account_class, "负债") << node.code;
    // This also guards the loop above, which would pass without checking anything if the tab came
    // up empty.
    ASSERT_TRUE(chart->selected_account_node());
    EXPECT_EQ(chart->selected_account_node()->code, "201");
    EXPECT_EQ(chart->selected_account_class(), "负债");
    EXPECT_TRUE(chart->Command5->isEnabled());
    EXPECT_TRUE(chart->Command6->isEnabled());
    // A node click shows its key as the caption.
    QTreeWidgetItem* payables = chart->TreeView1->item_of_code("202");
    // The signal is emitted by hand in place of a mouse click, so the click handler runs directly.
    // The caption it sets is the node's key, not its code or name.
    emit chart->TreeView1->itemClicked(payables, 0);
    EXPECT_EQ(chart->windowTitle().toStdString(), AccountTreeWidget::node_of(*payables).key);

    // 科目限额表... opens the expense-limit list.
    chart->Command10->click();
    EXPECT_TRUE(dynamic_cast<basedata::BaseDataListWindow*>(catalog->registry().find("frmfyxe")));

    // Opened again: the same window comes to the front.
    EXPECT_TRUE(catalog->run_function("会计科目", "frmkjkm"));
    EXPECT_EQ(catalog->registry().find("frmkjkm"), chart);
}

TEST_P(AccountWindowTest, DialogsWriteTheTableThenTheTree) {
    // The chart is replaced before the window opens. 401 gets the class 成本 so that it stays off
    // tab 1, whose nodes are compared exactly below.
    use_chart({{"101", "现金"}, {"102", "银行存款"}, {"102001", "工商银行", 2}, {"401", "商品采购", 1, "成本"}});
    ChartOfAccountsWindow* chart = open_chart();
    ASSERT_TRUE(chart);
    AccountTreeWidget& tree = *chart->TreeView1;
    chart->TabStrip1->setCurrentIndex(1);
    EXPECT_EQ(chart->selected_account_node()->code, "101");

    // Same level, beside 101: the dialog holds 101 until the operator types.
    chart->Command5->click();
    // A QPointer, because a successful confirm() closes the dialog and has it deleted: the pointer
    // then turns null by itself, which is checked further down.
    QPointer<AccountDialog> same = chart->dialog(AccountDialogKind::SameLevel);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->windowTitle().toStdString(), "增加同级科目");
    EXPECT_EQ(same->Text1->text().toStdString(), "101");
    EXPECT_EQ(same->Text2->text().toStdString(), "现金");
    EXPECT_FALSE(same->Command1->isEnabled());
    EXPECT_FALSE(same->Check1->isVisibleTo(same));
    // confirm() is called directly, past the disabled button, so the refusal has to come from the
    // dialog's own check of the code. The dialog stays open and is used again below.
    EXPECT_FALSE(same->confirm());
    EXPECT_EQ(messages->texts(), std::vector<std::string>{kSameLevelCodeMessage});
    EXPECT_EQ(messages->shown.back().icon, ui::Icon::None);
    EXPECT_EQ(node_codes(tree), (std::vector<std::string>{"101", "102", "102001"}));
    // The blanks around the code are dropped: the node and the table row are both found under 103.
    same->Text1->setText(" 103 ");
    same->Text2->setText("其他货币资金");
    // Option2 stands for a credit balance: the row's yefx is read back below as 贷方.
    same->Option2->setChecked(true);
    EXPECT_TRUE(same->confirm());
    run_deferred_deletes();
    EXPECT_FALSE(same);
    EXPECT_EQ(node_codes(tree), (std::vector<std::string>{"101", "102", "102001", "103"}));
    // The node text pads the code to 20 characters before the name: 3 digits and 17 blanks.
    EXPECT_EQ(AccountTreeWidget::node_of(*tree.item_of_code("103")).text, "103" + std::string(17, ' ') + "其他货币资金");
    auto added = find_account(c(), "103");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->account_class, "资产");
    EXPECT_EQ(c().scalar("select yefx from km_code1 where CCODE='103'").text(), "贷方");

    // A sub-account of 102, refused while another account is selected at OK.
    select(tree, "102");
    chart->Command6->click();
    AccountDialog* sub = chart->dialog(AccountDialogKind::SubAccount);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->Text1->text().toStdString(), "102");
    sub->Text1->setText("102002");
    sub->Text2->setText("建设银行");
    sub->Text3->setText("2000");
    // The selection is changed while the dialog is open. The code is checked against the account
    // selected when confirm() runs, not the one the dialog was opened on, and 102002 does not
    // belong under 103.
    select(tree, "103");
    messages->clear();
    EXPECT_FALSE(sub->confirm());
    EXPECT_EQ(messages->texts(), std::vector<std::string>{kSubAccountCodeMessage});
    EXPECT_FALSE(find_account(c(), "102002"));
    select(tree, "102");
    // With 102 selected again the same dialog succeeds without retyping, so a refusal keeps what
    // was entered.
    EXPECT_TRUE(sub->confirm());
    QTreeWidgetItem* bank = tree.item_of_code("102002");
    ASSERT_TRUE(bank);
    EXPECT_EQ(AccountTreeWidget::node_of(*bank->parent()).code, "102");
    // The key is "girl", a digit and the code. The digit is 1 for this level-2 account and 0 for
    // the level-1 account 301 added at the end of this test.
    EXPECT_EQ(AccountTreeWidget::node_of(*bank).key, "girl1102002");
    EXPECT_EQ(find_account(c(), "102002")->level, 2);

    // Modify 102002: the limit shown, the name changed in the table and the node.
    select(tree, "102002");
    chart->Command7->click();
    AccountDialog* modify = chart->dialog(AccountDialogKind::Modify);
    ASSERT_TRUE(modify);
    EXPECT_TRUE(modify->Command1->isEnabled());
    // The limit typed as 2000 comes back from the table with two decimals.
    EXPECT_EQ(modify->Text3->text().toStdString(), "2000.00");
    modify->Text2->setText("中国建设银行");
    EXPECT_TRUE(modify->confirm());
    EXPECT_EQ(find_account(c(), "102002")->name, "中国建设银行");
    EXPECT_EQ(AccountTreeWidget::node_of(*tree.item_of_code("102002")).name, "中国建设银行");

    // Delete: No keeps, Yes takes the subtree from the table, then from the tree.
    select(tree, "102");
    messages->clear();
    // The answer must be in place before the click, since the question is asked and answered
    // within it.
    messages->answers = {ui::Answer::No};
    chart->Command8->click();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{kDeleteAccountQuestion});
    EXPECT_EQ(messages->shown.back().icon, ui::Icon::None);
    EXPECT_TRUE(find_account(c(), "102001"));
    messages->answers = {ui::Answer::Yes};
    chart->Command8->click();
    EXPECT_EQ(node_codes(tree), (std::vector<std::string>{"101", "103"}));
    // The pattern takes in 102 itself with 102001 and 102002, so a sub-account left behind in the
    // table would be counted.
    EXPECT_EQ(count("select count(*) from km_code1 where CCODE like '102%'"), 0);

    // An account on a voucher line stays, in the table and in the tree.
    c().execute("insert into jzpz2 (j0, km_code, flag) values ('PZ1', '103', '未审核')");
    select(tree, "103");
    messages->clear();
    messages->answers = {ui::Answer::Yes};
    chart->Command8->click();
    // The question comes first and the refusal second: vouchers are looked at after the operator
    // has said Yes.
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{kDeleteAccountQuestion, kDeleteUsedByVouchersMessage}));
    EXPECT_TRUE(tree.item_of_code("103"));

    // Nothing selected: delete and modify do nothing, a sub-account is refused.
    tree.clearSelection();
    messages->clear();
    chart->Command8->click();
    chart->Command7->click();
    EXPECT_TRUE(messages->shown.empty());
    chart->TabStrip1->setCurrentIndex(4);
    EXPECT_EQ(node_codes(tree), std::vector<std::string>{"401"});
    chart->TabStrip1->setCurrentIndex(3);  // 权益类: no account
    EXPECT_TRUE(tree.nodes().empty());
    // click() on a disabled button does nothing, so the message also shows that the button is
    // enabled on a class tab without accounts. With no account there, none can be selected as the
    // parent.
    chart->Command6->click();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{kNoSubAccountParentMessage});
    EXPECT_EQ(messages->shown.back().icon, ui::Icon::Information);
    // The same-level dialog starts from 000 and adds a top-level account.
    chart->Command5->click();
    AccountDialog* first = chart->dialog(AccountDialogKind::SameLevel);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Text1->text().toStdString(), "000");
    EXPECT_EQ(first->Text2->text().toStdString(), "");
    first->Text1->setText("301");
    first->Text2->setText("实收资本");
    EXPECT_TRUE(first->confirm());
    EXPECT_EQ(AccountTreeWidget::node_of(*tree.item_of_code("301")).key, "girl0301");
    // There is no neighbouring account to take a class from, so 权益 comes from the tab that is
    // open.
    EXPECT_EQ(find_account(c(), "301")->account_class, "权益");
}

TEST_P(AccountWindowTest, DialogsShowTheRefusalsOfCodeAndName) {
    use_chart({{"101", "现金"}, {"102", "银行存款"}});
    ChartOfAccountsWindow* chart = open_chart();
    ASSERT_TRUE(chart);
    AccountTreeWidget& tree = *chart->TreeView1;
    chart->TabStrip1->setCurrentIndex(1);
    std::string too_long;
    // 61 characters, 183 bytes in UTF-8, make a name that the save refuses. The message is
    // expected to repeat it in full.
    for (int i = 0; i < 61; ++i) too_long += "名";

    select(tree, "101");
    chart->Command5->click();
    AccountDialog* same = chart->dialog(AccountDialogKind::SameLevel);
    ASSERT_TRUE(same);
    same->Text1->setText("1a3");
    same->Text2->setText("其他货币资金");
    messages->clear();
    EXPECT_FALSE(same->confirm());
    EXPECT_EQ(messages->texts(), std::vector<std::string>{kDigitsOnlyCodeMessage});
    same->Text1->setText("103");
    same->Text2->setText(QString::fromStdString(too_long));
    messages->clear();
    EXPECT_FALSE(same->confirm());
    EXPECT_EQ(messages->texts(),
              std::vector<std::string>{"保存失败,请确认数据的正确性和数据的长度:科目名称:" + too_long});
    EXPECT_EQ(node_codes(tree), (std::vector<std::string>{"101", "102"}));
    same->reject();

    select(tree, "102");
    chart->Command7->click();
    AccountDialog* modify = chart->dialog(AccountDialogKind::Modify);
    ASSERT_TRUE(modify);
    // A blank inside the code is refused as a non-digit, unlike the blanks around " 103 " in the
    // test before, which are trimmed.
    modify->Text1->setText("1 2");
    messages->clear();
    EXPECT_FALSE(modify->confirm());
    EXPECT_EQ(messages->texts(), std::vector<std::string>{kDigitsOnlyCodeMessage});
    modify->Text1->setText("102");
    modify->Text2->setText(QString::fromStdString(too_long));
    messages->clear();
    EXPECT_FALSE(modify->confirm());
    EXPECT_EQ(messages->texts(),
              std::vector<std::string>{"保存失败,请确认数据的正确性和数据的长度:科目名称:" + too_long});
    // After both refusals the row and the node still hold the old name, so neither was changed
    // ahead of the checks.
    EXPECT_EQ(find_account(c(), "102")->name, "银行存款");
    EXPECT_EQ(AccountTreeWidget::node_of(*tree.item_of_code("102")).name, "银行存款");
}

// What a voucher window does with a picked account.
TEST_P(AccountWindowTest, PickerHandsThePickedAccountToItsOpener) {
    // One branch goes down four levels, one deeper than the picker shows, to prove the cut below
    // the third.
    use_chart({{"101", "现金"},
               {"102", "银行存款"},
               {"102001", "工商银行", 2},
               {"102001001", "基本户", 3},
               {"102001001001", "人民币户", 4},
               {"202", "应付帐款", 1, "负债"}});
    c().execute("update km_code1 set ccode_name=null where CCODE='202'");
    // Two openers, so that a pick handed to the wrong one would show. They are declared before the
    // pickers that receive them and therefore outlive them.
    RecordingPickTarget target, other;
    AccountPickerWindow picker(context, target);
    // The picker is built by hand here and not opened through the catalog, so the test loads it
    // itself.
    picker.load();
    EXPECT_EQ(picker.lbtitle->text().toStdString(), "演示公司会计科目");
    // Three levels: the fourth is not there to pick.
    EXPECT_EQ(node_codes(*picker.TreeView1), (std::vector<std::string>{"101", "102", "102001", "102001001", "202"}));

    // A double-click with no account does nothing.
    EXPECT_FALSE(picker.pick_selected());
    EXPECT_TRUE(target.picks.empty());

    select(*picker.TreeView1, "102001001");
    // The node is still in the tree when its row goes, so the refusal that follows shows that a
    // pick reads the table again.
    c().execute("delete from km_code1 where CCODE='102001001'");
    EXPECT_FALSE(picker.pick_selected());  // gone meanwhile: the picker stays
    EXPECT_TRUE(target.picks.empty());

    select(*picker.TreeView1, "102001");
    EXPECT_TRUE(picker.pick_selected());
    EXPECT_EQ(target.picks, std::vector<std::string>{"102001/工商银行"});
    EXPECT_TRUE(other.picks.empty());
    EXPECT_TRUE(picker.picked());

    // A class tab, an account without a name.
    AccountPickerWindow second(context, other);
    second.load();
    second.TabStrip1->setCurrentIndex(2);
    EXPECT_EQ(node_codes(*second.TreeView1), std::vector<std::string>{"202"});
    EXPECT_TRUE(second.pick_selected());
    // The tab selected its first account by itself, so no select() was needed. The null name
    // reaches the opener as an empty string, hence nothing after the slash.
    EXPECT_EQ(other.picks, std::vector<std::string>{"202/"});
    EXPECT_EQ(target.picks.size(), 1u);

    // Enter on the selected account picks it as the double-click does.
    RecordingPickTarget by_key;
    AccountPickerWindow third(context, by_key);
    third.load();
    select(*third.TreeView1, "101");
    press_key(*third.TreeView1, Qt::Key_Return);
    EXPECT_EQ(by_key.picks, std::vector<std::string>{"101/现金"});
    EXPECT_TRUE(third.picked());
}

TEST_P(AccountWindowTest, OpeningBalancesTypedCheckedAndCleared) {
    use_chart({{"101", "现金"}, {"102", "银行存款"}, {"202", "应付帐款", 1, "负债"}});
    ASSERT_TRUE(catalog->run_function("科目期初数据", "frmkmqcs"));
    // A QPointer, so that the end of the test can see the window deleted after a successful
    // exit().
    QPointer<OpeningBalancesWindow> window =
        dynamic_cast<OpeningBalancesWindow*>(catalog->registry().find("frmkmqcs"));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->lbtitle->text().toStdString(), "演示公司科目期初数");
    ui::Grid& grid = *window->vsgrid1;
    ASSERT_EQ(grid.row_count(), 3);
    // Code, name and six balances: column n holds x(n-1), so column 2 is x1 and column 7 is x6.
    // The totals start at column 2, which puts the total of column 4 at index 2.
    ASSERT_EQ(grid.column_count(), 8);
    EXPECT_EQ(grid.caption(0).toStdString(), "科目代码");
    EXPECT_EQ(grid.caption(7).toStdString(), "至上月贷方发生数");
    EXPECT_EQ(window->totals(), std::vector<std::string>(6, "0.00"));

    // Code and name are read-only; a balance is stored at once and totalled.
    EXPECT_FALSE(window->cell_editable(0));
    EXPECT_FALSE(window->cell_editable(1));
    EXPECT_FALSE(window->type_balance(0, 1, "库存现金"));
    EXPECT_EQ(find_account(c(), "101")->name, "现金");
    EXPECT_TRUE(window->type_balance(0, 2, "500"));
    EXPECT_TRUE(window->type_balance(1, 4, "80.125"));
    EXPECT_EQ(c().scalar("select x1 from km_code1 where CCODE='101'").decimal(), Decimal::from("500"));
    // 80.125 is rounded half up to 80.13, in the cell and in the total alike.
    EXPECT_EQ(grid.text(1, 4).toStdString(), "80.13");
    EXPECT_EQ(window->totals(), (std::vector<std::string>{"500.00", "0.00", "80.13", "0.00", "0.00", "0.00"}));
    EXPECT_FALSE(window->type_balance(2, 3, "三百"));
    EXPECT_EQ(messages->texts(), std::vector<std::string>{kBalanceNotNumberMessage});
    EXPECT_EQ(c().scalar("select x2 from km_code1 where CCODE='202'").decimal(), Decimal());

    // Leaving unbalanced asks; No stays, with the empty balances made 0.
    c().execute("update km_code1 set x6=null where CCODE='202'");
    messages->clear();
    messages->answers = {ui::Answer::No};
    // Debits of 500 and 80.13 stand against credits of 0, so the question appears, and No makes
    // exit() return false with the window still open.
    EXPECT_FALSE(window->exit());
    EXPECT_EQ(messages->texts(), std::vector<std::string>{kUnbalancedQuestion});
    EXPECT_EQ(messages->shown.back().icon, ui::Icon::None);
    // The null x6 set above has become 0 although the operator stayed: the empty balances are
    // filled whatever the answer.
    EXPECT_EQ(count("select count(*) from km_code1 where x6 is null"), 0);

    // The credit typed after opening balances it: leaving asks nothing.
    EXPECT_TRUE(window->type_balance(2, 3, "500"));
    // Each debit now has its equal credit: x1 and x2 total 500, x3 and x4 total 80.13.
    EXPECT_TRUE(window->type_balance(2, 5, "80.13"));
    messages->clear();
    // Sorting: nothing can be typed, the display is ordered by the heading.
    window->Option2->setChecked(true);
    EXPECT_FALSE(window->cell_editable(2));
    // x1 is 500 for 101 and 0 for 102 and 202, so ascending gives 102, 202, 101. Sorting again by
    // the same column turns the order round.
    ASSERT_TRUE(grid.sort_by_column(2));
    EXPECT_EQ(grid.text(0, 0).toStdString(), "102");  // by x1, ties in code order
    EXPECT_EQ(grid.text(2, 0).toStdString(), "101");
    ASSERT_TRUE(grid.sort_by_column(2));
    EXPECT_EQ(grid.text(0, 0).toStdString(), "101");  // descending
    window->Option1->setChecked(true);
    EXPECT_TRUE(window->cell_editable(2));

    // Clear, answered Yes: every balance 0, the totals read again.
    messages->answers = {ui::Answer::Yes};
    window->clear_balances();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{kClearBalancesQuestion});
    EXPECT_EQ(messages->shown.back().icon, ui::Icon::Question);
    // The totals cover the six balance columns, x2 included, which the count below leaves out.
    EXPECT_EQ(window->totals(), std::vector<std::string>(6, "0.00"));
    EXPECT_EQ(count("select count(*) from km_code1 where x1<>0 or x3<>0 or x4<>0"), 0);

    messages->clear();
    EXPECT_TRUE(window->exit());
    EXPECT_TRUE(messages->shown.empty());
    run_deferred_deletes();
    EXPECT_FALSE(window);
}

// Types through the real cell editor and the Enter key, where the test before calls type_balance()
// directly, so the cursor's movement is covered too.
TEST_P(AccountWindowTest, OpeningBalancesEnterWalksTheBalancesAndARefusedOneKeepsTheCursor) {
    use_chart({{"101", "现金"}, {"102", "银行存款"}});
    ASSERT_TRUE(catalog->run_function("科目期初数据", "frmkmqcs"));
    auto* window = dynamic_cast<OpeningBalancesWindow*>(catalog->registry().find("frmkmqcs"));
    ASSERT_TRUE(window);
    window->show();
    ui::Grid& grid = *window->vsgrid1;
    auto current = [&] { return std::pair(grid.current_row(), grid.current_column()); };
    // Opens the editor of a cell, fills it and presses Enter. The editor is fetched from the view
    // by its index. A failed assertion leaves the lambda alone, and settle() runs before the
    // caller reads the cursor.
    auto type_with_enter = [&](int row, int column, const char* text) {
        grid.open_editor(row, column);
        auto* editor = qobject_cast<QLineEdit*>(grid.view()->indexWidget(grid.view()->model()->index(row, column)));
        ASSERT_TRUE(editor);
        editor->setText(QString::fromUtf8(text));
        press_key(*editor, Qt::Key_Return);
        settle();
    };

    type_with_enter(0, 2, "500");
    EXPECT_EQ(c().scalar("select x1 from km_code1 where CCODE='101'").decimal(), Decimal(500));
    EXPECT_EQ(current(), std::pair(0, 3));
    // 三百 is no amount: said, nothing stored, and the cursor stays for the
    // amount typed next.
    type_with_enter(0, 3, "三百");
    EXPECT_EQ(messages->texts(), std::vector<std::string>{kBalanceNotNumberMessage});
    EXPECT_EQ(current(), std::pair(0, 3));
    type_with_enter(0, 3, "300");
    EXPECT_EQ(c().scalar("select x2 from km_code1 where CCODE='101'").decimal(), Decimal(300));
    EXPECT_EQ(current(), std::pair(0, 4));

    // Enter on a cell walks on too: past the last balance to the next
    // account's first balance, never into its code or name.
    grid.set_current(0, 7);
    press_key(*grid.view(), Qt::Key_Return);
    // Column 7 is the last balance, so the cursor goes to row 1 and skips columns 0 and 1.
    EXPECT_EQ(current(), std::pair(1, 2));
}

TEST_P(AccountWindowTest, OpeningBalancesPrintOnlyWithItsRight) {
    ASSERT_TRUE(catalog->run_function("科目期初数据", "frmkmqcs"));
    auto* window = dynamic_cast<OpeningBalancesWindow*>(catalog->registry().find("frmkmqcs"));
    ASSERT_TRUE(window);
    // The right is taken away after the window has opened, so the refusal shows that it is looked
    // up when printing starts.
    c().execute("delete from qxszmx where x2='科目期初数打印'");
    printing::ScopedRecordingPrintOutput output;
    window->print();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{session::kNoRightMessage});
    // No request was recorded, so the refusal comes before anything is sent to the output.
    EXPECT_TRUE(output->requests.empty());
}

TEST_P(AccountWindowTest, VoucherTypesList) {
    ASSERT_TRUE(catalog->run_function("凭证类别", "frmpzlb"));
    auto* list = dynamic_cast<forms::ListWindow*>(catalog->registry().find("frmpzlb"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle().toStdString(), "凭证类别");
    EXPECT_EQ(list->lbtitle->text().toStdString(), "演示公司凭证类别");
    ASSERT_EQ(list->vsgrid1->row_count(), 3);
    EXPECT_EQ(list->vsgrid1->caption(0).toStdString(), "凭证类别");
    EXPECT_TRUE(list->footer().empty());

    // The search button does nothing.
    auto open_before = catalog->registry().open_names();
    emit list->uc_search1->pressed();
    EXPECT_EQ(catalog->registry().open_names(), open_before);
    EXPECT_TRUE(messages->shown.empty());

    // Sorted by the heading, the row chosen is the one deleted: asked by the
    // first column, committed, and no failure reported.
    ASSERT_TRUE(list->vsgrid1->sort_by_column(0));
    // The second sort makes the order descending, so a row's place on screen need not match the
    // order in which the records were loaded; deleting by the wrong index would hit another type.
    ASSERT_TRUE(list->vsgrid1->sort_by_column(0));
    std::vector<std::string> shown;
    for (int r = 0; r < list->vsgrid1->row_count(); ++r) shown.push_back(list->vsgrid1->text(r, 0).toStdString());
    std::vector<std::string> descending = shown;
    // Strings compare byte by byte, which for UTF-8 is the order of the code points; the grid must
    // sort the same way.
    std::sort(descending.begin(), descending.end(), std::greater<>());
    EXPECT_EQ(shown, descending);
    const int row = static_cast<int>(std::find(shown.begin(), shown.end(), "付款凭证") - shown.begin());
    // If 付款凭证 is not shown, find() returns the end and row equals the row count of 3, so this
    // stops the test before a row that does not exist is chosen.
    ASSERT_LT(row, 3);
    list->vsgrid1->set_current(row, 0);
    messages->answers = {ui::Answer::Yes};
    list->delete_record();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"确认要删除凭证类别:付款凭证吗?"});
    EXPECT_EQ(count("select count(*) from pzlb where mc='付款凭证'"), 0);
    EXPECT_EQ(list->vsgrid1->row_count(), 2);

    // An empty list: nothing to modify.
    c().execute("delete from pzlb");
    // The rows were deleted behind the list's back, so it has to be loaded again before it is
    // empty on screen.
    list->load();
    messages->clear();
    list->modify_record();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{basedata::kNothingToModifyMessage});
}

// A plain TEST: it uses no fixture and runs once, not once per engine.
TEST(AccountPrintTemplates, AreInstalled) { expect_templates_installed({"kmqcs", "pzlb"}); }

// Runs each TEST_P of the fixture once for every value of EngineValues(), with EngineName
// supplying the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, AccountWindowTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
