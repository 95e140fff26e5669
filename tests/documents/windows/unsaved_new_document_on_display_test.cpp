// 进仓单 → 新增 → 否 → 退出, as a clerk does it through the X server: the
// question's answer decides what becomes of the new document. 否 (its
// letter, or Enter on its button) closes the window and the document goes
// with its line; Enter on 是 saves, and the save's refusal keeps the window;
// Esc keeps the window and what was typed. With nothing typed 退出 closes
// at once and the document goes too.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <string>

#include "platform/ui/unsaved_changes.h"
#include "support/windows/program_on_display.h"

namespace morvantis::testing {
namespace {

const std::string kStockInQuestion = std::string("【进仓单】") + ui::kUnsavedChangesQuestion;

class UnsavedNewDocumentOnDisplay : public ProgramOnDisplay {
protected:
    std::int64_t rows(const std::string& number) {
        return *account().scalar("select count(*) from JCD1 where dh = ?", {number}).integer() +
               *account().scalar("select count(*) from JCD2 where dh = ?", {number}).integer();
    }
    std::string number_of(Driver& d, QWidget* window) {
        std::string number;
        d.gui([&] { number = header_field(window, "单号")->text().toStdString(); });
        return number;
    }
    void click_exit(Driver& d, const QPointer<QWidget>& window) {
        d.click([&] { return static_cast<QWidget*>(button(window, "退出")); });
    }
};

TEST_P(UnsavedNewDocumentOnDisplay, TheAnswerAtTheExitDecidesWhatBecomesOfTheNewDocument) {
    drive([&](Driver& d) {
        show_main_window(d);

        // 否 by its letter: the window closes, the document is gone.
        QPointer<QWidget> window = document_with_changes(d, "frmjcd");
        ASSERT_TRUE(window);
        std::string number = number_of(d, window);
        ASSERT_EQ(rows(number), 2);
        click_exit(d, window);
        EXPECT_EQ(answer_box(d, "n"), kStockInQuestion);
        EXPECT_TRUE(d.wait_for([&] { return !window; }));
        EXPECT_EQ(rows(number), 0);

        window = document_with_changes(d, "frmjcd");
        ASSERT_TRUE(window);
        number = number_of(d, window);
        // Enter on 是: the save refuses and says why; the window stays.
        click_exit(d, window);
        EXPECT_EQ(answer_box(d, "Return"), kStockInQuestion);
        // Each field the save finds empty says so.
        EXPECT_EQ(answer_box(d, "Return"), "供应商编码不能为空!");
        while (!box_text(d, std::chrono::milliseconds(500)).empty()) answer_box(d, "Return");
        // Esc: the window and what was typed stay.
        click_exit(d, window);
        EXPECT_EQ(answer_box(d, "Escape"), kStockInQuestion);
        EXPECT_EQ(box_text(d, std::chrono::milliseconds(300)), "");
        d.gui([&] {
            ASSERT_TRUE(window);
            EXPECT_EQ(header_field(window, "备注")->text(), "abc");
        });
        EXPECT_EQ(rows(number), 2);
        // Tab to 否, then Enter on it.
        click_exit(d, window);
        EXPECT_EQ(answer_box_by(d,
                                [&](QMessageBox* box) {
                                    QAbstractButton* no = box->button(QMessageBox::No);
                                    for (int i = 0; i < 3 && QApplication::focusWidget() != no; ++i) d.key("Tab");
                                    d.key("Return");
                                }),
                  kStockInQuestion);
        EXPECT_TRUE(d.wait_for([&] { return !window; }));
        EXPECT_EQ(rows(number), 0);

        // Nothing typed: no question, and nothing stays.
        window = open(d, "frmjcd");
        ASSERT_TRUE(window);
        d.click([&] { return static_cast<QWidget*>(button(window, "新增")); });
        answer_box(d, "n");
        number = number_of(d, window);
        EXPECT_EQ(rows(number), 2);
        click_exit(d, window);
        EXPECT_EQ(box_text(d, std::chrono::milliseconds(500)), "");
        EXPECT_TRUE(d.wait_for([&] { return !window; }));
        EXPECT_EQ(rows(number), 0);
    });
}

INSTANTIATE_TEST_SUITE_P(Engines, UnsavedNewDocumentOnDisplay, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
