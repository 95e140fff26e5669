// Esc and Enter through the X server in the windows that are no dialogs:
// Esc closes the query windows (查询, 统计, 查询凭证), their result windows and
// the About box, as 放弃 or 退出 would; Enter in a query window's condition
// confirms it, as 确定 does.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "ledger/vouchers/windows/voucher_entry_window.h"
#include "support/windows/program_on_display.h"

namespace morvantis::testing {
namespace {

class WindowKeysOnDisplay : public ProgramOnDisplay {
protected:
    // The window in front: the modal one while there is one, else the
    // child window in front, else the active window.
    QWidget* in_front() const {
        if (QWidget* modal = QApplication::activeModalWidget()) return modal;
        if (QWidget* child = active_child(); child && QApplication::activeWindow() == main_window.get()) return child;
        return QApplication::activeWindow();
    }
    // Waits until a window named `name` is in front and has the keyboard.
    QWidget* wait_in_front(Driver& d, const char* name) {
        QWidget* found = nullptr;
        d.wait_for([&] {
            QWidget* w = in_front();
            if (w && w->objectName() == name && w->window()->isActiveWindow()) found = w;
            return found != nullptr;
        });
        EXPECT_TRUE(found) << name << " is not in front";
        return found;
    }
    // Presses `key` in the window named `name`, in front, and tells whether
    // it closed.
    bool key_closes(Driver& d, const char* name, const char* key) {
        QPointer<QWidget> window = wait_in_front(d, name);
        if (!window) return false;
        d.key(key);
        return d.wait_for([&] { return !window || !window->isVisible(); });
    }
};

TEST_P(WindowKeysOnDisplay, EscClosesAndEnterConfirms) {
    drive([&](Driver& d) {
        show_main_window(d);
        auto press_button = [&](QWidget* window, const char* label) {
            d.click([&] { return static_cast<QWidget*>(button(window, QString::fromUtf8(label))); });
        };

        // 期初库存 → 查询: Esc closes the condition window; Enter in its first
        // condition box confirms it (the list filtered, the window closed).
        QWidget* opening_stock = open(d, "frmspdamx");
        press_button(opening_stock, "查询");
        EXPECT_TRUE(key_closes(d, "cx", "Escape"));
        press_button(opening_stock, "查询");
        QWidget* query = wait_in_front(d, "cx");
        ASSERT_TRUE(query);
        d.gui([&] { query->findChild<QComboBox*>("Combo1_0")->setFocus(Qt::OtherFocusReason); });
        EXPECT_TRUE(key_closes(d, "cx", "Return"));
        EXPECT_EQ(box_text(d, std::chrono::milliseconds(300)), "");

        // 出仓单 → 查询 → Enter: the result window, which Esc closes; then
        // Esc closes the condition window.
        QWidget* stock_out = open(d, "frmccd");
        press_button(stock_out, "查询");
        ASSERT_TRUE(wait_in_front(d, "cx"));
        d.key("Return");
        EXPECT_TRUE(key_closes(d, "cxjg", "Escape"));
        EXPECT_TRUE(key_closes(d, "cx", "Escape"));

        // 销售查询/统计: Esc closes it.
        d.gui([&] { main_window->action("XSTJ")->trigger(); });
        EXPECT_TRUE(key_closes(d, "tj", "Escape"));

        // 记帐凭证录入 → 查询凭证: Enter shows the result, Esc closes the
        // result, then the condition window.
        // The entry window is modal: opened once the script has let go of
        // the windows' thread.
        d.gui([&] { QTimer::singleShot(0, qApp, [this] { catalog->open(ledger::kVoucherEntryWindow); }); });
        QWidget* entry = wait_in_front(d, ledger::kVoucherEntryWindow);
        ASSERT_TRUE(entry);
        d.click([&] { return static_cast<QWidget*>(entry->findChild<QAbstractButton*>("cmdsearch")); });
        QWidget* voucher_query = wait_in_front(d, "cxpz");
        ASSERT_TRUE(voucher_query);
        d.key("Return");
        EXPECT_TRUE(key_closes(d, "cxjzpz", "Escape"));
        EXPECT_TRUE(key_closes(d, "cxpz", "Escape"));
        d.gui([&] { entry->close(); });

        // The About box.
        d.gui([&] { main_window->action("mnuHelpAbout")->trigger(); });
        EXPECT_TRUE(key_closes(d, "frmAbout", "Escape"));
    });
}

INSTANTIATE_TEST_SUITE_P(Engines, WindowKeysOnDisplay, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
