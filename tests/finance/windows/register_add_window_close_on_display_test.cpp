// 收款单 → 新增 → an amount typed → Esc or 放弃, through the X server: the
// add window asks before the entry goes. Esc on the question keeps the
// window and what was typed, 否 closes and stores nothing, Enter on 是
// stores the row. With nothing typed Esc closes at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <string>

#include "forms/add_modify_window.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/unsaved_changes.h"
#include "support/windows/program_on_display.h"

namespace morvantis::testing {
namespace {

const std::string kAddDisplayQuestion = std::string("【新增窗口】") + ui::kUnsavedChangesQuestion;

class RegisterAddWindowCloseOnDisplay : public ProgramOnDisplay {
protected:
    // 新增 on the list: the add window, in front.
    QPointer<forms::AddModifyWindow> open_add(Driver& d, QWidget* list) {
        d.click([&] { return static_cast<QWidget*>(button(list, "新增")); });
        forms::AddModifyWindow* add = nullptr;
        d.wait_for([&] {
            add = qobject_cast<forms::AddModifyWindow*>(QApplication::activeModalWidget());
            return add && add->isActiveWindow();
        });
        EXPECT_TRUE(add) << describe_focus();
        return add;
    }
    std::int64_t rows() { return *account().scalar("select count(*) from skd").integer(); }
};

TEST_P(RegisterAddWindowCloseOnDisplay, EscAndGiveUpAskAboutWhatWasTyped) {
    account().insert_row("khda", {{"lb", "批发"}, {"khbm", "K01"}, {"khmc", "东城商行"}});
    drive([&](Driver& d) {
        show_main_window(d);
        QWidget* list = open(d, "frmskd");
        ASSERT_TRUE(list);
        QPointer<forms::AddModifyWindow> add = open_add(d, list);
        ASSERT_TRUE(add);
        d.click([&] { return static_cast<QWidget*>(add->Text1()[4]); });
        d.type("100");

        d.key("Escape");
        EXPECT_EQ(answer_box(d, "Escape"), kAddDisplayQuestion);
        EXPECT_EQ(box_text(d, std::chrono::milliseconds(300)), "");
        d.gui([&] {
            ASSERT_TRUE(add && add->isVisible()) << "Esc on the question closed the window";
            EXPECT_EQ(add->Text1()[4]->text(), "100");
        });
        if (HasFatalFailure()) return;
        d.click([&] { return static_cast<QWidget*>(button(add, "放弃")); });
        EXPECT_EQ(answer_box(d, "n"), kAddDisplayQuestion);
        EXPECT_TRUE(d.wait_for([&] { return !add || !add->isVisible(); }));
        EXPECT_EQ(rows(), 0);

        // Nothing typed: Esc closes at once.
        add = open_add(d, list);
        ASSERT_TRUE(add);
        d.key("Escape");
        EXPECT_EQ(box_text(d, std::chrono::milliseconds(500)), "");
        EXPECT_TRUE(d.wait_for([&] { return !add || !add->isVisible(); }));

        // Enter on 是: the row is stored and the window closes.
        add = open_add(d, list);
        ASSERT_TRUE(add);
        d.gui([&] {
            add->Text1()[0]->setText("D001");
            add->Text1()[2]->setText("K01");
        });
        d.click([&] { return static_cast<QWidget*>(add->Text1()[4]); });
        d.type("100");
        d.key("Escape");
        EXPECT_EQ(answer_box(d, "Return"), kAddDisplayQuestion);
        EXPECT_EQ(answer_box(d, "Return"), "保存成功!");
        EXPECT_TRUE(d.wait_for([&] { return !add || !add->isVisible(); }));
        EXPECT_EQ(rows(), 1);
    });
}

INSTANTIATE_TEST_SUITE_P(Engines, RegisterAddWindowCloseOnDisplay, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
