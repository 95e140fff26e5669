// A code typed and left, through the X server: Enter, Tab and a click
// elsewhere in the window leave the same row. 收款单's add window with 收款科目
// and 对方科目 typed stores both accounts' names; 进仓单's 供应商编码 brings the
// supplier's name and region; 应收往来费用's 科目代码 typed on a line stores
// the account's name with the line.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/text.h"
#include "forms/add_modify_window.h"
#include "platform/ui/grid.h"
#include "platform/ui/window_frame.h"
#include "support/windows/program_on_display.h"

namespace morvantis::testing {
namespace {

// The ways a clerk leaves a field typed in; a click lands on 备注.
enum class Leave { Enter, Tab, Click };
// Each test goes through these in this order on one open program, so a round has to leave the
// window fit for the next.
const Leave kLeaves[] = {Leave::Enter, Leave::Tab, Leave::Click};
// The name is also the key of the result maps and part of the document number in the register
// test, so the three must stay distinct.
const char* leave_name(Leave leave) {
    return leave == Leave::Enter ? "Enter" : leave == Leave::Tab ? "Tab" : "a click";
}

// Each test runs its steps inside drive(), types a code, leaves it in one of the three ways and
// checks what the window shows. Where results are gathered by way of leaving, one comparison after
// drive() demands the same outcome for all three, and a way that yielded nothing shows up as a
// missing key.
class TypedCodeLeaveOnDisplay : public ProgramOnDisplay {
protected:
    // The function `elsewhere` is used for a click only; Enter and Tab go wherever the window
    // sends them. Settling comes last, so callers read the fields after the leave has been
    // handled.
    void leave(Driver& d, Leave way, const std::function<QWidget*()>& elsewhere) {
        if (way == Leave::Enter) d.key("Return");
        if (way == Leave::Tab) d.key("Tab");
        if (way == Leave::Click) d.click(elsewhere);
        d.settle();
    }
    // 新增, then 否: a new document of the window's kind; its number.
    std::string new_document(Driver& d, QWidget* window) {
        // The number is trimmed because the expense test uses it as the key when it looks up the
        // stored lines.
        d.click([&] { return static_cast<QWidget*>(button(window, "新增")); });
        EXPECT_FALSE(answer_box(d, "n").empty());
        std::string number;
        d.gui([&] { number = header_field(window, "单号")->text().trimmed().toStdString(); });
        return number;
    }
};

TEST_P(TypedCodeLeaveOnDisplay, ARegisterRowKeepsItsAccountNamesWhicheverWayTheCodesWereLeft) {
    // Only the customer is inserted here; the names expected for accounts 101 and 113 have to come
    // from the account set itself.
    account().insert_row("khda", {{"lb", "批发"}, {"khbm", "K001"}, {"khmc", "东城商行"}});
    std::map<std::string, std::vector<std::string>> stored;
    drive([&](Driver& d) {
        show_main_window(d);
        QWidget* list = open(d, "frmskd");
        ASSERT_TRUE(list);
        for (Leave way : kLeaves) {
            SCOPED_TRACE(leave_name(way));
            const std::string number = std::string("SK-") + leave_name(way);
            d.click([&] { return static_cast<QWidget*>(button(list, "新增")); });
            forms::AddModifyWindow* add = nullptr;
            // Waits until the add window is both modal and active, since keys typed earlier could
            // land in another window. Another kind of modal widget casts to null and the wait goes
            // on.
            ASSERT_TRUE(d.wait_for([&] {
                add = qobject_cast<forms::AddModifyWindow*>(QApplication::activeModalWidget());
                return add && add->isActiveWindow();
            }));
            // Set directly, not typed, as only the codes below are under test. Slot 0 holds the
            // document number that the query looks for later.
            d.gui([&] {
                add->Text1()[0]->setText(QString::fromStdString(number));
                add->Text1()[4]->setText("100");
            });
            // Returns a function that finds the widget when the click happens; it copies `add` and
            // the slot, so it does not depend on the loop variables.
            auto field = [&](int slot) { return [add, slot] { return static_cast<QWidget*>(add->Text1()[slot]); }; };
            // Each code's name belongs in the slot right after it: 2 fills 3, 6 fills 7 and 8
            // fills 9.
            for (auto [slot, code] : {std::pair{2, "K001"}, std::pair{6, "101"}, std::pair{8, "113"}}) {
                d.click(field(slot));
                d.type(code);
                leave(d, way, field(13));
            }
            // Checked before saving, so a name missing on the window can be told apart from one
            // lost in the save.
            d.gui([&] {
                EXPECT_EQ(add->Text1()[3]->text().toStdString(), "东城商行");
                EXPECT_EQ(add->Text1()[7]->text().toStdString(), "现金");
                EXPECT_EQ(add->Text1()[9]->text().toStdString(), "应收帐款");
            });
            d.click([&] { return static_cast<QWidget*>(button(add, "存盘")); });
            EXPECT_EQ(answer_box(d, "Return"), "保存成功!");
            // The add window must be gone before the next round, because while it is modal it
            // would block the click on 新增 in the list.
            ASSERT_TRUE(d.wait_for([&] { return QApplication::activeModalWidget() == nullptr; }));
            d.gui([&] {
                // Values of all rows found are appended to one vector, so a number stored twice
                // would give twelve values instead of six and fail the comparison.
                for (auto& row :
                     account()
                         .query("select khbm, khmc, ccode, kmmc, skkm, skkmmc from skd where dh = ?", {number})
                         .rows)
                    for (auto& value : row) stored[leave_name(way)].push_back(value.text());
            });
        }
    });
    const std::vector<std::string> row{"K001", "东城商行", "101", "现金", "113", "应收帐款"};
    EXPECT_EQ(stored,
              (std::map<std::string, std::vector<std::string>>{{"Enter", row}, {"Tab", row}, {"a click", row}}));
}

TEST_P(TypedCodeLeaveOnDisplay, AStockInHeaderNamesItsSupplierWhicheverWayTheCodeWasLeft) {
    account().insert_row("gysda", {{"gysbm", "G001"}, {"gysmc", "东方建材"}, {"dq", "华东"}});
    drive([&](Driver& d) {
        show_main_window(d);
        QWidget* window = open(d, "frmjcd");
        ASSERT_TRUE(window);
        for (Leave way : kLeaves) {
            SCOPED_TRACE(leave_name(way));
            // The number is not needed, since this test reads only the header fields and never
            // looks in the database.
            new_document(d, window);
            d.click([&] { return static_cast<QWidget*>(header_field(window, "供应商编码")); });
            d.type("G001");
            leave(d, way, [&] { return static_cast<QWidget*>(header_field(window, "备注")); });
            d.gui([&] {
                EXPECT_EQ(header_field(window, "供应商编码")->text().toStdString(), "G001");
                EXPECT_EQ(header_field(window, "供应商名称")->text().toStdString(), "东方建材");
                EXPECT_EQ(header_field(window, "地区")->text().toStdString(), "华东");
                // The next round starts on a window without unsaved changes.
                for (const char* caption : {"供应商编码", "供应商名称", "地区"}) header_field(window, caption)->clear();
            });
        }
    });
}

TEST_P(TypedCodeLeaveOnDisplay, AnExpenseLineStoresItsAccountNameWhicheverWayTheCodeWasLeft) {
    std::map<std::string, std::vector<std::string>> lines;
    drive([&](Driver& d) {
        show_main_window(d);
        QWidget* window = open(d, "frmWLFYkh");
        ASSERT_TRUE(window);
        for (Leave way : kLeaves) {
            SCOPED_TRACE(leave_name(way));
            const std::string number = new_document(d, window);
            QAbstractItemView* cells = nullptr;
            // The grid wraps the item view that holds the cells. The pointer stays null if either
            // is not found, and the assertion stands outside this lambda because an ASSERT inside
            // would leave only the lambda, not the test steps.
            d.gui([&] {
                auto* grid = window->findChild<ui::Grid*>("vsgrid1");
                cells = grid ? grid->findChild<QAbstractItemView*>() : nullptr;
            });
            ASSERT_TRUE(cells);
            QPoint first_cell;
            // visualRect gives viewport coordinates, which is why the click below goes to the
            // viewport and not to the grid.
            d.gui([&] { first_cell = cells->visualRect(cells->model()->index(0, 0)).center(); });
            d.click([&] { return cells->viewport(); }, first_cell);
            d.type("517001");
            leave(d, way, [&] { return static_cast<QWidget*>(header_field(window, "备注")); });
            d.gui([&] {
                // No save button is pressed in this test, so the line must have been stored by
                // leaving the code. A stray second line would add an entry and fail the
                // comparison.
                for (auto& row :
                     account().query("select km_code, km_name from WLFYkh2 where dh = ? order by ID", {number}).rows)
                    lines[leave_name(way)].push_back(trim(row[0].text()) + " " + trim(row[1].text()));
                EXPECT_EQ(cells->model()->index(0, 1).data().toString().trimmed().toStdString(), "运杂费");
            });
            // Nothing left open for the next round.
            if (way == Leave::Enter) d.key("Escape");
            d.settle();
        }
    });
    const std::vector<std::string> line{"517001 运杂费"};
    EXPECT_EQ(lines,
              (std::map<std::string, std::vector<std::string>>{{"Enter", line}, {"Tab", line}, {"a click", line}}));
}

// 应收往来费用's 结算科目代码 comes as 113 with 应收帐款 beside it; clicked
// and typed 113, it reads 113113, which the chart lacks: left any way, its
// name goes (Enter tells that nothing matches first).
TEST_P(TypedCodeLeaveOnDisplay, AnAccountCodeTheChartLacksLeavesNoNameWhicheverWayItWasLeft) {
    std::map<std::string, std::string> shown;
    drive([&](Driver& d) {
        show_main_window(d);
        QWidget* window = open(d, "frmWLFYkh");
        ASSERT_TRUE(window);
        for (Leave way : kLeaves) {
            SCOPED_TRACE(leave_name(way));
            new_document(d, window);
            d.gui([&] { EXPECT_EQ(header_field(window, "结算科目名称")->text().toStdString(), "应收帐款"); });
            d.click([&] { return static_cast<QWidget*>(header_field(window, "结算科目代码")); });
            d.type("113");
            leave(d, way, [&] { return static_cast<QWidget*>(header_field(window, "备注")); });
            // Only Enter brings up this box, and it has to be answered before the fields are read
            // and the next round begins.
            if (way == Leave::Enter) {
                EXPECT_EQ(answer_box(d, "Return"), "输入错误，请查正再输入。");
            }
            d.gui([&] {
                // The brackets make an empty name visible: a code whose name was kept would read
                // 113113 [应收帐款].
                shown[leave_name(way)] = header_field(window, "结算科目代码")->text().toStdString() + " [" +
                                         header_field(window, "结算科目名称")->text().toStdString() + "]";
                // The next round starts on a window without unsaved changes.
                header_field(window, "结算科目代码")->setText("113");
                // Code and name go back together to the pair a new document starts with, as
                // setting the code's text is not relied on to bring the name.
                header_field(window, "结算科目名称")->setText("应收帐款");
            });
        }
    });
    EXPECT_EQ(shown, (std::map<std::string, std::string>{
                         {"Enter", "113113 []"}, {"Tab", "113113 []"}, {"a click", "113113 []"}}));
}

INSTANTIATE_TEST_SUITE_P(Engines, TypedCodeLeaveOnDisplay, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
