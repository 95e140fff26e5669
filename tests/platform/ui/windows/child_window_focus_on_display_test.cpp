// A child window that comes back to the front gives the focus back to the
// control that had it, however it came back: a condition window opened from
// it closed (放弃, 确定), another window chosen in the 窗口 menu and this one
// again, Ctrl+Tab and Ctrl+Shift+Tab. The main window is as the program
// loads it, the navigation open and the windows maximised: then every switch
// takes a window out of its maximised state and back, which Qt does by
// hiding its frame for a moment. The keys and clicks come through the X
// server, a clerk's way.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>
#include <string>
#include <vector>

#include "support/windows/program_on_display.h"

namespace morvantis::testing {
namespace {

class ChildWindowFocusOnDisplay : public ProgramOnDisplay {
protected:
    // The number of `window` in the 窗口 menu's list of windows.
    QString menu_number(QWidget* window) const {
        const auto frames = main_window->mdi_area()->subWindowList();
        for (int i = 0; i < frames.size(); ++i)
            if (frames[i]->widget() == window) return QString::number(i + 1);
        return {};
    }
};

struct Round {
    const char* name;
    // Takes `window` out of the front and brings it back, through the display.
    std::function<void(Driver&, QWidget* window, QWidget* other)> go_and_come_back;
};

// Every way back, for controls of several kinds in the windows a clerk had
// open: the focus is where it was, every time, also after two rounds.
TEST_P(ChildWindowFocusOnDisplay, TheControlThatHadTheFocusHasItAgainWhenItsWindowComesBack) {
    // The condition window opened from `window` closed by its button `label`.
    auto close_condition_window = [this](Driver& d, QWidget* window, const char* label) {
        QWidget* condition = nullptr;
        ASSERT_TRUE(d.wait_for([&] { return (condition = active_child()) && condition != window; }))
            << "no condition window";
        d.click([&] { return static_cast<QWidget*>(button(condition, QString::fromUtf8(label))); });
        ASSERT_TRUE(d.wait_for([&] { return active_child() == window; })) << "not back: " << describe_focus();
    };
    const Round query_cancelled{"查询 pressed with Enter, its window closed with 放弃",
                                [&](Driver& d, QWidget* w, QWidget*) {
                                    d.key("Return");
                                    close_condition_window(d, w, "放弃");
                                }};
    const Round query_confirmed{"查询 pressed with Enter, its window closed with 确定",
                                [&](Driver& d, QWidget* w, QWidget*) {
                                    d.key("Return");
                                    close_condition_window(d, w, "确定");
                                }};
    const Round window_menu{"another window chosen in the 窗口 menu, then this one",
                            [this](Driver& d, QWidget* w, QWidget* other) {
                                for (QWidget* next : {other, w}) {
                                    QString number;
                                    d.gui([&] { number = menu_number(next); });
                                    d.key("alt+w");
                                    // The menu has the keyboard once it is open.
                                    ASSERT_TRUE(d.wait_for([] { return QApplication::activePopupWidget(); }));
                                    d.key(number.toStdString());
                                    ASSERT_TRUE(d.wait_for([&] { return active_child() == next; }))
                                        << "not in front: " << next->windowTitle().toStdString();
                                }
                            }};
    const Round ctrl_tab{"Ctrl+Tab to the next window, Ctrl+Shift+Tab back",
                         [this](Driver& d, QWidget* w, QWidget*) {
                             d.key("ctrl+Tab");
                             ASSERT_TRUE(d.wait_for([&] { return active_child() && active_child() != w; }));
                             d.key("ctrl+shift+Tab");
                             ASSERT_TRUE(d.wait_for([&] { return active_child() == w; }));
                         }};

    struct Case {
        const char* window;
        const char* control;
        std::function<QWidget*(QWidget*)> find_control;
        std::vector<const Round*> rounds;
    };
    auto named_button = [](const char* label) {
        return [label](QWidget* w) -> QWidget* { return button(w, QString::fromUtf8(label)); };
    };
    auto field = [](const char* caption) {
        return [caption](QWidget* w) { return header_field(w, QString::fromUtf8(caption)); };
    };
    const std::vector<Case> cases{
        {"frmspdamx", "查询", named_button("查询"), {&query_cancelled, &query_confirmed, &window_menu, &ctrl_tab}},
        {"frmspdamx", "系统启用", named_button("系统启用"), {&window_menu, &ctrl_tab}},
        {"frmccd", "查询", named_button("查询"), {&query_cancelled, &window_menu}},
        {"frmccd", "客户编码", field("客户编码"), {&window_menu, &ctrl_tab}},
        {"frmjcd", "入帐", named_button("入帐"), {&window_menu, &ctrl_tab}},
        {"frmjcd", "仓库", field("仓库"), {&window_menu, &ctrl_tab}},
    };

    drive([&](Driver& d) {
        show_main_window(d);
        QWidget* other = open(d, "frmckda");
        for (const Case& c : cases) {
            QWidget* window = open(d, c.window);
            ASSERT_TRUE(window) << c.window;
            QWidget* control = nullptr;
            d.gui([&] { control = c.find_control(window); });
            ASSERT_TRUE(control) << c.window << " has no " << c.control;
            for (const Round* round : c.rounds) {
                SCOPED_TRACE(std::string(c.window) + ", " + c.control + ": " + round->name);
                d.gui([&] {
                    catalog->open(c.window);
                    control->setFocus(Qt::OtherFocusReason);
                });
                ASSERT_TRUE(d.wait_for([&] { return control->hasFocus(); })) << describe_focus();
                for (int twice = 0; twice < 2; ++twice) {
                    round->go_and_come_back(d, window, other);
                    if (HasFatalFailure()) return;
                    bool back = false;
                    d.gui([&] { back = control->hasFocus(); });
                    // A round that went wrong leaves the focus elsewhere, and
                    // its keys would press another button the next time.
                    if (!back) {
                        ADD_FAILURE() << "round " << twice + 1 << ": the focus is on " << describe_focus();
                        break;
                    }
                }
            }
        }
    });
}

// The windows tiled side by side: a click on the other window's title, then
// on this one's, gives the focus back to the control that had it.
TEST_P(ChildWindowFocusOnDisplay, AClickOnTheTitleOfAWindowGivesTheFocusBackToItsControl) {
    drive([&](Driver& d) {
        show_main_window(d);
        QWidget* other = open(d, "frmckda");
        QWidget* window = open(d, "frmjcd");
        QWidget* control = nullptr;
        d.gui([&] {
            main_window->tile_child_windows(false);
            control = header_field(window, QString::fromUtf8("仓库"));
            catalog->open("frmjcd");
            control->setFocus(Qt::OtherFocusReason);
        });
        d.settle();
        ASSERT_TRUE(control);
        auto title_of = [](QWidget* w) {
            return [w]() -> QWidget* { return w->parentWidget(); };
        };
        for (int twice = 0; twice < 2; ++twice) {
            d.click(title_of(other), QPoint(40, 8));
            ASSERT_TRUE(d.wait_for([&] { return active_child() == other; }));
            d.click(title_of(window), QPoint(40, 8));
            ASSERT_TRUE(d.wait_for([&] { return active_child() == window; }));
            bool back = false;
            d.gui([&] { back = control->hasFocus(); });
            EXPECT_TRUE(back) << "round " << twice + 1 << ": the focus is on " << describe_focus();
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Engines, ChildWindowFocusOnDisplay, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
