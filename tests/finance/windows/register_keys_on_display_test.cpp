// The register windows at the keyboard, through the X server: Tab goes once
// round every control of the window in the order they stand on the screen
// and comes back to the first; a letter in the add window's 金额 followed by
// a click on 存盘 is refused with one message, not two stacked ones.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <algorithm>
#include <string>
#include <vector>

#include "forms/add_modify_window.h"
#include "platform/ui/window_frame.h"
#include "support/windows/program_on_display.h"

namespace morvantis::testing {
namespace {

class RegisterKeysOnDisplay : public ProgramOnDisplay {
protected:
    // The controls of `window` Tab stops at, in the order they stand on the
    // screen: row by row from the top (tops within half the lower control's
    // height share a row), each row from the left.
    static std::vector<QWidget*> controls_in_screen_order(QWidget* window) {
        std::vector<QWidget*> controls;
        for (QWidget* w : window->findChildren<QWidget*>())
            if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisible() && w->isEnabled() &&
                !inside_a_list(w, window))
                controls.push_back(w);
        auto top = [window](const QWidget* w) { return w->mapTo(window, QPoint(0, 0)); };
        std::stable_sort(controls.begin(), controls.end(), [&](const QWidget* a, const QWidget* b) {
            if (std::abs(top(a).y() - top(b).y()) > std::min(a->height(), b->height()) / 2) return top(a).y() < top(b).y();
            return top(a).x() < top(b).x();
        });
        return controls;
    }
    // A cell editor or the like inside a list: the list is the stop.
    static bool inside_a_list(const QWidget* w, const QWidget* window) {
        for (const QWidget* up = w->parentWidget(); up && up != window; up = up->parentWidget())
            if (qobject_cast<const QAbstractItemView*>(up)) return true;
        return false;
    }
};

TEST_P(RegisterKeysOnDisplay, TabGoesOnceRoundEveryControlInScreenOrder) {
    drive([&](Driver& d) {
        show_main_window(d);
        for (const char* name : {"frmskd", "frmfkd", "frmyggz", "frmCNZ"}) {
            SCOPED_TRACE(name);
            QWidget* window = open(d, name);
            ASSERT_TRUE(window);
            std::vector<QWidget*> expected;
            d.gui([&] {
                expected = controls_in_screen_order(window);
                if (!expected.empty()) expected.front()->setFocus(Qt::OtherFocusReason);
            });
            ASSERT_GT(expected.size(), 2u);
            std::vector<std::string> walked{describe_focus()}, wanted;
            for (QWidget* w : expected) {
                d.gui([&] {
                    w->setFocus(Qt::OtherFocusReason);
                    wanted.push_back(describe_focus());
                });
            }
            wanted.push_back(wanted.front());
            d.gui([&] { expected.front()->setFocus(Qt::OtherFocusReason); });
            for (std::size_t i = 0; i < expected.size(); ++i) {
                d.key("Tab");
                d.gui([&] { walked.push_back(describe_focus()); });
            }
            EXPECT_EQ(walked, wanted) << ::testing::PrintToString(walked) << "\n" << ::testing::PrintToString(wanted);
            d.gui([&] { ui::close_window(window); });
        }
    });
}

// 收款单 → 新增: a letter in 金额, then a click on 存盘 (the letter is left
// by that click): the rules' message once, the focus back in 金额 with its
// text selected, nothing stored.
TEST_P(RegisterKeysOnDisplay, ALetterInTheAmountIsRefusedOnceWhenSaveIsClicked) {
    const std::string refused = std::string("金额") + "为数值型字段,请确认输入数字!";
    account().insert_row("khda", {{"lb", "批发"}, {"khbm", "K01"}, {"khmc", "东城商行"}});
    drive([&](Driver& d) {
        show_main_window(d);
        QWidget* list = open(d, "frmskd");
        ASSERT_TRUE(list);
        d.click([&] { return static_cast<QWidget*>(button(list, "新增")); });
        forms::AddModifyWindow* add = nullptr;
        ASSERT_TRUE(d.wait_for([&] {
            add = qobject_cast<forms::AddModifyWindow*>(QApplication::activeModalWidget());
            return add && add->isActiveWindow();
        }));
        // Everything else the save asks for is given.
        QLineEdit* amount = nullptr;
        d.gui([&] {
            add->Text1()[0]->setText("D001");
            add->Text1()[2]->setText("K01");
            amount = add->Text1()[4];
        });
        d.click([&] { return static_cast<QWidget*>(amount); });
        d.type("z");
        d.click([&] { return static_cast<QWidget*>(button(add, "存盘")); });
        std::vector<std::string> shown;
        for (std::string text; !(text = box_text(d, std::chrono::milliseconds(1500))).empty();) {
            shown.push_back(text);
            answer_box(d, "Return");
        }
        EXPECT_EQ(shown, std::vector<std::string>{refused});
        d.gui([&] {
            EXPECT_EQ(QApplication::activeModalWidget(), add);
            EXPECT_TRUE(amount->hasFocus()) << describe_focus();
            EXPECT_EQ(amount->selectedText(), amount->text());
        });
        EXPECT_EQ(*account().scalar("select count(*) from skd").integer(), 0);
        d.gui([&] { add->reject(); });
    });
}

INSTANTIATE_TEST_SUITE_P(Engines, RegisterKeysOnDisplay, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
