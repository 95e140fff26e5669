// A refusal that names a header field to fill ("请选择部门" on a stock-out's
// 入帐 with 部门 empty, a transfer's 入帐 without its warehouse) leaves the
// keyboard on that field once its box is answered, not on the button that
// was pressed: the keys typed next go into the field. 入帐 is clicked, or
// pressed with Enter, and the box answered through the X server, as a clerk
// does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <string>

#include "support/windows/program_on_display.h"

namespace morvantis::testing {
namespace {

class FieldRefusalFocusOnDisplay : public ProgramOnDisplay {};

TEST_P(FieldRefusalFocusOnDisplay, AfterTheMessageTheKeysGoIntoTheFieldItNames) {
    struct Case {
        const char* window;
        const char* field;
        const char* message;
    };
    const Case cases[] = {
        {"frmccd", "部门", "请选择部门"},         // the stock-out's save, before its posting
        {"frmdbd", "调出库", "请先选择仓库名称"},  // the transfer's warehouses, before its posting
    };
    drive([&](Driver& d) {
        show_main_window(d);
        for (const Case& c : cases) {
            for (bool by_keyboard : {false, true}) {
                SCOPED_TRACE(std::string(c.window) + (by_keyboard ? ", Enter on 入帐" : ", 入帐 clicked"));
                QWidget* window = open(d, c.window);
                ASSERT_TRUE(window);
                d.click([&] { return static_cast<QWidget*>(button(window, "新增")); });
                ASSERT_FALSE(answer_box(d, "n").empty());
                QPointer<QLineEdit> field;
                QWidget* post = nullptr;
                d.gui([&] {
                    field = header_field(window, c.field);
                    post = button(window, "入帐");
                });
                ASSERT_TRUE(field && post);
                d.gui([&] { ASSERT_TRUE(field->text().trimmed().isEmpty()); });
                if (by_keyboard) {
                    d.gui([&] { post->setFocus(Qt::OtherFocusReason); });
                    d.key("Return");
                } else {
                    d.click([&] { return post; });
                }
                EXPECT_EQ(answer_box(d, "Return"), c.message);
                ASSERT_TRUE(d.wait_for([&] { return main_window->isActiveWindow(); })) << describe_focus();
                d.settle();
                bool on_field = false;
                d.gui([&] { on_field = QApplication::focusWidget() == field.data(); });
                EXPECT_TRUE(on_field) << "after the message: " << describe_focus();
                d.type("x");
                d.gui([&] { EXPECT_EQ(field->text().toStdString(), "x"); });
                // The next round starts on a window without unsaved changes.
                d.gui([&] { field->clear(); });
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Engines, FieldRefusalFocusOnDisplay, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
