// What opens from a window opens in front of it and takes the keyboard, also
// right after another box closed and with no window manager to hand the
// activation around: each message box and each modal window belongs to the
// window that opened it and is the active window while it is shown.
#include <gtest/gtest.h>

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/focus_return.h"
#include "platform/ui/messages.h"
#include "session/login_context.h"
#include "session/window_catalog.h"
#include "support/windows/keys.h"

using namespace morvantis;
using morvantis::testing::settle;
using morvantis::testing::show_active;

namespace {

// A window as the operator met it once it showed.
struct Met {
    std::string title;
    bool active = false;            // the active window, with the keyboard
    bool over_caller = false;       // owned by the caller's window, in front of it
};

Met meet(QWidget& shown, QWidget& caller) {
    Met met;
    met.title = shown.windowTitle().toStdString();
    met.active = QApplication::activeWindow() == &shown && shown.isAncestorOf(QApplication::focusWidget());
    met.over_caller = shown.parentWidget() && shown.parentWidget()->window() == &caller && shown.windowHandle() &&
                      shown.windowHandle()->transientParent() == caller.windowHandle();
    return met;
}

// Once the next modal window has shown (and the events of its showing have
// run), meets it and runs `answer` on it.
void when_shown(QWidget& caller, std::vector<Met>& met, std::function<void(QWidget&)> answer) {
    QTimer::singleShot(0, [&caller, &met, answer] {
        settle();
        QWidget* shown = QApplication::activeModalWidget();
        if (!shown) return;
        met.push_back(meet(*shown, caller));
        answer(*shown);
    });
}

// Each of the `count` windows met opened active over `caller`, which has the
// keyboard again once they closed.
void expect_each_over(const std::vector<Met>& met, size_t count, QWidget& caller) {
    ASSERT_EQ(met.size(), count);
    for (const Met& m : met) {
        SCOPED_TRACE(m.title);
        EXPECT_TRUE(m.active);
        EXPECT_TRUE(m.over_caller);
    }
    EXPECT_EQ(QApplication::activeWindow(), &caller);
}

void press(QWidget& box, const char* caption) {
    for (auto* button : box.findChildren<QPushButton*>())
        if (button->text() == QString::fromUtf8(caption)) button->click();
}

// The question and the message that follows it, as the start of the system
// and the month-end close ask and tell: each opens over the window that
// asked, as the active window; then that window has the keyboard again.
TEST(WindowStacking, AMessageAfterAQuestionOpensActiveOverTheWindowThatAsked) {
    ui::ActivationReturn activation;
    QWidget caller;
    caller.setWindowTitle("期初库存");
    show_active(caller);
    std::vector<Met> met;

    when_shown(caller, met, [](QWidget& box) { press(box, "是(&Y)"); });
    ASSERT_TRUE(ui::messages().ask_yes_no("是否系统启用？"));
    when_shown(caller, met, [](QWidget& box) { press(box, "确定"); });
    ui::messages().info("系统启用完成！");
    settle();

    expect_each_over(met, 2, caller);
}

// The catalogue's modal windows, a dialog and a plain window, belong to the
// window they were opened from.
TEST(WindowStacking, TheCataloguesModalWindowsOpenActiveOverTheirOpener) {
    ui::ActivationReturn activation;
    session::LoginContext context;
    session::WindowCatalog catalog(context);
    catalog.add(
        "dialog",
        [](session::WindowCatalog&) {
            auto* dialog = new QDialog;
            dialog->setWindowTitle("新增");
            new QPushButton("确定", dialog);
            return dialog;
        },
        session::WindowKind::Modal);
    catalog.add(
        "window",
        [](session::WindowCatalog&) {
            auto* window = new QWidget;
            window->setWindowTitle("凭证录入");
            new QPushButton("保存", window);
            return window;
        },
        session::WindowKind::Modal);
    QWidget caller;
    caller.setWindowTitle("总帐");
    show_active(caller);
    std::vector<Met> met;

    when_shown(caller, met, [](QWidget& dialog) { static_cast<QDialog&>(dialog).reject(); });
    catalog.open("dialog");
    QWidget* window = nullptr;
    catalog.open("window");
    settle();
    window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    met.push_back(meet(*window, caller));
    window->close();
    settle();

    expect_each_over(met, 2, caller);
}

}  // namespace
