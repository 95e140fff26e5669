// A document window opens with the focus on its first header field the
// clerk can type in (日期: 单号 before it takes no typing), a field the clerk
// sees the cursor in. From there Tab goes through the header fields above
// the lines in the order they stand, then into the lines table; Ctrl+Tab
// leaves the table for the fields below it. Keys through the X server, a
// table of kinds: two trade kinds, an internal one, an expense one.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <string>
#include <vector>

#include "platform/ui/window_frame.h"
#include "support/windows/program_on_display.h"

namespace morvantis::testing {
namespace {

class DocumentOpenFocusOnDisplay : public ProgramOnDisplay {
protected:
    // The header fields a clerk can type in, in slot order, with whether each
    // stands above the lines (the upper five rows of three) or below them.
    struct Field {
        QLineEdit* text;
        bool above_lines;
    };
    static std::vector<Field> typed_fields(QWidget* window) {
        std::vector<Field> fields;
        for (int slot = 0;; ++slot) {
            auto* text = window->findChild<QLineEdit*>(QString("Text1_%1").arg(slot));
            if (!text) break;
            if (text->isVisible() && text->isEnabled()) fields.push_back({text, slot < 15});
        }
        return fields;
    }
    static std::string caption_of(QWidget* window, QLineEdit* text) {
        auto* label = window->findChild<QLabel*>("Label1_" + text->objectName().mid(6));
        return label ? label->text().trimmed().toStdString() : text->objectName().toStdString();
    }
    // The focus by the caption of its header field, or "the lines", or its class.
    static std::string focus_in(QWidget* window) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus) return "(none)";
        if (auto* text = qobject_cast<QLineEdit*>(focus); text && text->objectName().startsWith("Text1_"))
            return caption_of(window, text);
        if (qobject_cast<QAbstractItemView*>(focus) && focus->parentWidget() &&
            focus->parentWidget()->objectName() == "vsgrid1")
            return "the lines";
        return describe_focus();
    }
};

TEST_P(DocumentOpenFocusOnDisplay, TheWindowOpensOnItsFirstHeaderFieldAndTabWalksTheHeaderThenTheLines) {
    struct Kind {
        const char* form;
        const char* first_field;
    };
    drive([&](Driver& d) {
        show_main_window(d);
        for (const Kind& kind : {Kind{"frmjcd", "日期"}, Kind{"frmccd", "日期"}, Kind{"frmdbd", "日期"},
                                 Kind{"frmbxd", "日期"}}) {
            SCOPED_TRACE(kind.form);
            QWidget* window = open(d, kind.form);
            ASSERT_TRUE(window);
            ASSERT_TRUE(d.wait_for([&] { return active_child() == window && main_window->isActiveWindow(); }));
            d.settle();
            std::vector<std::string> above, below;
            bool seen = false;
            d.gui([&] {
                for (const Field& field : typed_fields(window))
                    (field.above_lines ? above : below).push_back(caption_of(window, field.text));
                QWidget* focus = QApplication::focusWidget();
                seen = focus && window->isAncestorOf(focus) && focus->isVisible() && !focus->visibleRegion().isEmpty();
            });
            ASSERT_FALSE(above.empty());
            EXPECT_EQ(above.front(), kind.first_field);
            std::string opened_on;
            d.gui([&] { opened_on = focus_in(window); });
            EXPECT_EQ(opened_on, kind.first_field);
            EXPECT_TRUE(seen) << "the clerk sees no cursor";

            std::vector<std::string> walked{opened_on}, wanted = above;
            wanted.push_back("the lines");
            if (!below.empty()) wanted.push_back(below.front());
            for (std::size_t i = 1; i < wanted.size(); ++i) {
                d.key(walked.back() == "the lines" ? "ctrl+Tab" : "Tab");
                d.gui([&] { walked.push_back(focus_in(window)); });
            }
            EXPECT_EQ(walked, wanted);
            d.gui([&] { ui::close_window(window); });
            d.settle();
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentOpenFocusOnDisplay, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
