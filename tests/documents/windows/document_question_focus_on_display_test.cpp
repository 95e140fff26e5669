// After a document window's question closes, the focus is on a control of
// that window, one that takes the keys: Ctrl+Tab then moves on inside the
// window (out of the lines table), and the keys typed next stay in it. The
// question is the real box, answered through the X server as a clerk does,
// by the button's letter or Esc, after 新增 was clicked or pressed with Enter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <string>

#include "support/windows/program_on_display.h"

namespace morvantis::testing {
namespace {

class DocumentQuestionFocusOnDisplay : public ProgramOnDisplay {};

TEST_P(DocumentQuestionFocusOnDisplay, AfterTheNewDocumentQuestionTheKeysStayInTheWindow) {
    struct Answer {
        const char* name;
        const char* key;
    };
    const Answer answers[] = {{"否: a new document", "n"}, {"是: a new line", "y"}, {"取消", "Escape"}};
    drive([&](Driver& d) {
        show_main_window(d);
        for (const char* name : {"frmjcd", "frmccd"}) {
            QWidget* window = open(d, name);
            ASSERT_TRUE(window);
            for (const Answer& answer : answers) {
                for (bool by_keyboard : {false, true}) {
                    SCOPED_TRACE(std::string(name) + ", " + answer.name + (by_keyboard ? ", Enter on 新增" : ", 新增 clicked"));
                    QWidget* add = nullptr;
                    d.gui([&] {
                        catalog->open(name);
                        add = button(window, "新增");
                    });
                    ASSERT_TRUE(add);
                    if (by_keyboard) {
                        d.gui([&] { add->setFocus(Qt::OtherFocusReason); });
                        d.key("Return");
                    } else {
                        d.click([&] { return add; });
                    }
                    QPointer<QWidget> question;
                    ASSERT_TRUE(d.wait_for([&] {
                        question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                        return question && question->isActiveWindow();
                    }));
                    d.key(answer.key);
                    ASSERT_TRUE(d.wait_for([&] { return !question || !question->isVisible(); }));
                    // The answer's own work (a line added to no document)
                    // may end with a message of its own.
                    if (!box_text(d, std::chrono::milliseconds(300)).empty()) answer_box(d, "Return");
                    ASSERT_TRUE(d.wait_for([&] { return main_window->isActiveWindow(); }));
                    auto takes_keys_in_window = [&] {
                        QWidget* focus = QApplication::focusWidget();
                        return focus && window->isAncestorOf(focus) && focus->focusPolicy() != Qt::NoFocus;
                    };
                    bool ok = false;
                    d.gui([&] { ok = takes_keys_in_window() && active_child() == window; });
                    EXPECT_TRUE(ok) << "after the question: " << describe_focus();
                    if (!ok) continue;
                    d.key("ctrl+Tab");
                    d.gui([&] { ok = takes_keys_in_window() && active_child() == window; });
                    EXPECT_TRUE(ok) << "after Ctrl+Tab: " << describe_focus();
                }
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentQuestionFocusOnDisplay, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
