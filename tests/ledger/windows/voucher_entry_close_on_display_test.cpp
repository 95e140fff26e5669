// 记帐凭证录入 → 添加凭证 → a line typed → 返回系统, through the X server:
// the window asks before the line goes. Esc on the question keeps the
// window and the line, Enter on 是 saves (a voucher without its number is
// refused, and the window stays), 否 closes and nothing is stored. With
// nothing typed 返回系统 (clicked, or Enter on it) closes at once. Esc
// closes as 返回系统 does, asking the same question, but for Esc in a
// cell being typed, which only leaves the cell as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <string>

#include "ledger/vouchers/windows/voucher_entry_window.h"
#include "platform/ui/unsaved_changes.h"
#include "support/windows/program_on_display.h"

namespace morvantis::testing {
namespace {

using namespace ledger;

const std::string kEntryDisplayQuestion = std::string("【记帐凭证录入】") + ui::kUnsavedChangesQuestion;

class VoucherEntryCloseOnDisplay : public ProgramOnDisplay {
protected:
    // The entry window, modal as its menu entry opens it, in front.
    QPointer<VoucherEntryWindow> open_entry(Driver& d) {
        d.gui([&] { QTimer::singleShot(0, qApp, [this] { catalog->open(kVoucherEntryWindow); }); });
        VoucherEntryWindow* found = nullptr;
        d.wait_for([&] {
            found = qobject_cast<VoucherEntryWindow*>(QApplication::activeModalWidget());
            return found && found->isActiveWindow();
        });
        EXPECT_TRUE(found) << describe_focus();
        return found;
    }
    std::int64_t vouchers() { return *account().scalar("select count(*) from jzpz1").integer(); }
};

TEST_P(VoucherEntryCloseOnDisplay, ReturnToTheSystemAsksAboutALineTyped) {
    drive([&](Driver& d) {
        show_main_window(d);
        QPointer<VoucherEntryWindow> w = open_entry(d);
        ASSERT_TRUE(w);
        d.click([&] { return static_cast<QWidget*>(w->Cmdadd); });
        d.click([&] { return static_cast<QWidget*>(w->cmdaddson); });
        d.type("101");
        d.key("Tab");
        d.type("abc");
        d.key("Tab");
        d.type("100");
        d.key("Tab");
        d.gui([&] { ASSERT_EQ(w->line_editor().lines().size(), 1u); });

        d.click([&] { return static_cast<QWidget*>(w->Command7); });
        EXPECT_EQ(answer_box(d, "Escape"), kEntryDisplayQuestion);
        EXPECT_EQ(box_text(d, std::chrono::milliseconds(300)), "");
        d.gui([&] {
            ASSERT_TRUE(w && w->isVisible()) << "Esc closed the window";
            EXPECT_EQ(w->line_editor().lines()[0][kSummaryColumn], "abc");
        });
        if (HasFatalFailure()) return;

        d.click([&] { return static_cast<QWidget*>(w->Command7); });
        EXPECT_EQ(answer_box(d, "Return"), kEntryDisplayQuestion);
        EXPECT_EQ(answer_box(d, "Return"), "请输入凭证编号!");
        d.gui([&] { ASSERT_TRUE(w && w->isVisible()) << "a refused save closed the window"; });
        if (HasFatalFailure()) return;

        d.click([&] { return static_cast<QWidget*>(w->Command7); });
        EXPECT_EQ(answer_box(d, "n"), kEntryDisplayQuestion);
        EXPECT_TRUE(d.wait_for([&] { return !w || !w->isVisible(); }));
        EXPECT_EQ(vouchers(), 0);

        // Nothing typed: Enter on 返回系统 closes at once.
        w = open_entry(d);
        ASSERT_TRUE(w);
        d.click([&] { return static_cast<QWidget*>(w->Cmdadd); });
        d.gui([&] { w->Command7->setFocus(Qt::OtherFocusReason); });
        d.key("Return");
        EXPECT_EQ(box_text(d, std::chrono::milliseconds(500)), "");
        EXPECT_TRUE(d.wait_for([&] { return !w || !w->isVisible(); }));
    });
}

TEST_P(VoucherEntryCloseOnDisplay, EscClosesAsReturnToTheSystemDoes) {
    drive([&](Driver& d) {
        show_main_window(d);
        QPointer<VoucherEntryWindow> w = open_entry(d);
        ASSERT_TRUE(w);
        // Esc in a cell being typed leaves the cell, not the window.
        d.click([&] { return static_cast<QWidget*>(w->cmdaddson); });
        d.type("101");
        d.key("Escape");
        EXPECT_EQ(box_text(d, std::chrono::milliseconds(300)), "");
        d.gui([&] { ASSERT_TRUE(w && w->isVisible()) << "Esc in a cell closed the window"; });
        if (HasFatalFailure()) return;

        d.click([&] { return static_cast<QWidget*>(w->txtpzbh); });
        d.type("T1");
        d.key("Escape");
        EXPECT_EQ(answer_box(d, "Escape"), kEntryDisplayQuestion);  // 取消
        EXPECT_EQ(box_text(d, std::chrono::milliseconds(300)), "");
        d.gui([&] {
            ASSERT_TRUE(w && w->isVisible()) << "取消 closed the window";
            EXPECT_EQ(w->txtpzbh->text(), "T1");
        });
        if (HasFatalFailure()) return;
        d.key("Escape");
        EXPECT_EQ(answer_box(d, "n"), kEntryDisplayQuestion);  // 不保存
        EXPECT_TRUE(d.wait_for([&] { return !w || !w->isVisible(); }));
        EXPECT_EQ(vouchers(), 0);

        // Nothing typed: Esc closes at once.
        w = open_entry(d);
        ASSERT_TRUE(w);
        d.key("Escape");
        EXPECT_EQ(box_text(d, std::chrono::milliseconds(500)), "");
        EXPECT_TRUE(d.wait_for([&] { return !w || !w->isVisible(); }));
    });
}

INSTANTIATE_TEST_SUITE_P(Engines, VoucherEntryCloseOnDisplay, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
