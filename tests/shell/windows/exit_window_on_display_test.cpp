// The exit window (退出系统 on the tool bar) holds the program while it is
// up: clicks on the windows behind it (a document's button, the menu bar,
// the tool bar) do nothing, and it keeps the keyboard. Esc closes it as its
// option 取消返回系统 does: nothing changes, and the windows behind take
// clicks again. The clicks and keys come through the X server, on a display
// without a window manager, where only the program's own modality keeps
// the clicks out. Chosen with the arrow keys, an option is confirmed with
// Enter as with 确定.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QToolBar>
#include <functional>
#include <optional>
#include <string>

#include "forms/records/document_lines.h"
#include "support/windows/program_on_display.h"

namespace morvantis::testing {
namespace {

class ExitWindowOnDisplay : public ProgramOnDisplay {
protected:
    QWidget* tool_button(const std::string& key) const {
        return main_window->tool_bar()->widgetForAction(main_window->toolbar_action(key));
    }
    // The exit window, once it is shown.
    static QWidget* exit_window() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmrelogin" && w->isVisible()) return w;
        return nullptr;
    }
};

TEST_P(ExitWindowOnDisplay, WhileItIsUpTheWindowsBehindTakeNoClicksAndEscClosesIt) {
    drive([&](Driver& d) {
        show_main_window(d);
        QPointer<QWidget> document = open(d, "frmjcd");
        ASSERT_TRUE(document);
        const std::string database = context.database_name;

        d.click([&] { return tool_button("退出系统"); });
        QPointer<QWidget> exit;
        ASSERT_TRUE(d.wait_for([&] { return (exit = exit_window()) && exit->isActiveWindow(); })) << describe_focus();

        struct Behind {
            const char* name;
            std::function<QWidget*()> widget;
        };
        for (const Behind& behind :
             {Behind{"新增 of 进仓单", [&] { return static_cast<QWidget*>(button(document, "新增")); }},
              Behind{"the menu 业务处理", [&]() -> QWidget* { return main_window->menuBar(); }},
              Behind{"导航图 on the tool bar", [&] { return tool_button("导航图"); }}}) {
            SCOPED_TRACE(behind.name);
            std::optional<QPoint> at;
            if (std::string(behind.name) == "the menu 业务处理")
                d.gui([&] {
                    for (QAction* menu : main_window->menuBar()->actions())
                        if (menu->text().startsWith("业务处理"))
                            at = main_window->menuBar()->actionGeometry(menu).center();
                });
            d.click(behind.widget, at);
            // What the click would have opened: the new document's question,
            // a menu, the navigation window in front.
            const std::string box = box_text(d, std::chrono::milliseconds(500));
            EXPECT_EQ(box, "");
            if (!box.empty()) answer_box(d, "Escape");
            d.gui([&] {
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
                if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
                ASSERT_TRUE(exit) << "the exit window went";
                EXPECT_TRUE(exit->isVisible());
                EXPECT_TRUE(exit->isActiveWindow()) << describe_focus();
                EXPECT_EQ(active_child(), document.data());
            });
            if (HasFatalFailure()) return;
        }

        d.key("Escape");
        EXPECT_TRUE(d.wait_for([&] { return !exit || !exit->isVisible(); })) << "Esc left the exit window up";
        EXPECT_TRUE(d.wait_for([&] { return main_window->isActiveWindow(); })) << describe_focus();
        d.gui([&] {
            EXPECT_TRUE(document);
            EXPECT_EQ(context.database_name, database);
        });
        if (HasFatalFailure() || !document) return;

        // Gone, it holds nothing: the document's 新增 asks its question.
        d.click([&] { return static_cast<QWidget*>(button(document, "新增")); });
        EXPECT_EQ(answer_box(d, "Escape"), forms::kNewDocumentOrLineQuestion);
    });
}

// 返回到WINDOWS操作系统 would end the test's program: the options tried are
// 重新登陆本系统 (its login window then closed with Esc, which keeps the
// running login) and 取消返回系统.
TEST_P(ExitWindowOnDisplay, EnterConfirmsTheOptionChosenWithTheArrowKeys) {
    drive([&](Driver& d) {
        show_main_window(d);
        const std::string database = context.database_name;
        for (const std::string option : {"Option2", "Option3"}) {
            SCOPED_TRACE(option);
            d.click([&] { return tool_button("退出系统"); });
            QPointer<QWidget> exit;
            ASSERT_TRUE(d.wait_for([&] { return (exit = exit_window()) && exit->isActiveWindow(); }))
                << describe_focus();
            QPointer<QRadioButton> chosen;
            d.gui([&] { chosen = exit->findChild<QRadioButton*>(QString::fromStdString(option)); });
            ASSERT_TRUE(chosen);
            // From 确定, where the window opens, down into the options and
            // on to the one wanted.
            auto on_it = [&] { return chosen && chosen->isChecked() && chosen->hasFocus(); };
            bool there = false;
            for (int i = 0; i < 6 && !there; ++i) {
                d.key("Down");
                d.gui([&] { there = on_it(); });
            }
            // Never Enter on another option: the first ends the program.
            ASSERT_TRUE(there) << describe_focus();

            d.key("Return");
            EXPECT_TRUE(d.wait_for([&] { return !exit || !exit->isVisible(); })) << "Enter left the exit window up";
            if (exit && exit->isVisible()) {
                d.key("Escape");
                ASSERT_TRUE(d.wait_for([&] { return !exit || !exit->isVisible(); }));
                continue;
            }
            if (option == "Option2") {
                QPointer<QWidget> login;
                EXPECT_TRUE(d.wait_for([&] {
                    login = QApplication::activeModalWidget();
                    return login && login->objectName() == "frmLogin" && login->isActiveWindow();
                })) << "no login window after 重新登陆本系统: "
                    << describe_focus();
                if (login) {
                    d.key("Escape");
                    EXPECT_TRUE(d.wait_for([&] { return !login || !login->isVisible(); }));
                }
            }
            EXPECT_TRUE(d.wait_for([&] { return main_window->isActiveWindow(); })) << describe_focus();
            d.gui([&] { EXPECT_EQ(context.database_name, database); });
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Engines, ExitWindowOnDisplay, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
