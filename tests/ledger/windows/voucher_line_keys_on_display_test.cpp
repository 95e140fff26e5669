// The line editor of 记帐凭证录入, typed and clicked through the X server:
// Tab stores the cell, works out what depends on it and moves on as Enter
// does; Shift+Tab goes back one shown column; the table's current cell is
// always the one the editor stands over, with the keyboard in the editor.
// Esc in a cell being typed gives the cell back its text and keeps the
// keyboard there; Esc with nothing typed is the window's. One click on a
// cell edits it: what is typed next replaces its text. A voucher typed with
// Tab alone saves with its accounts; the review window, which carries the
// same editor, takes Tab alike.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <string>

#include "ledger/vouchers/voucher_save.h"
#include "ledger/vouchers/windows/voucher_entry_window.h"
#include "ledger/vouchers/windows/voucher_lines_table.h"
#include "ledger/vouchers/windows/voucher_review_window.h"
#include "platform/ui/link_label.h"
#include "platform/ui/unsaved_changes.h"
#include "support/windows/program_on_display.h"

namespace morvantis::testing {
namespace {

using namespace ledger;

const std::string kEntryDisplayQuestion = std::string("【记帐凭证录入】") + ui::kUnsavedChangesQuestion;

class VoucherLineKeysOnDisplay : public ProgramOnDisplay {
protected:
    // The voucher window `name`, modal as its menu entry opens it, in front.
    template <class Window>
    Window* open_window(Driver& d, const char* name) {
        // Opened once the script has let go of the windows' thread.
        d.gui([&] { QTimer::singleShot(0, qApp, [this, name] { catalog->open(name); }); });
        Window* found = nullptr;
        d.wait_for([&] {
            found = qobject_cast<Window*>(QApplication::activeModalWidget());
            return found && found->objectName() == name && found->isActiveWindow();
        });
        EXPECT_TRUE(found) << name << " is not in front";
        return found;
    }
    // The editor stands on `line`, `column` showing `text`, with the
    // keyboard; the table's current cell is that cell, under the editor.
    static bool editor_at(Driver& d, VoucherWindow* w, int line, int column, const std::string& text) {
        VoucherLinesTable* table = w->lines_table();
        const bool focused = d.wait_for([&] { return table->txtmove->hasFocus(); });
        EXPECT_TRUE(focused) << describe_focus();
        bool there = false;
        d.gui([&] {
            const VoucherLineEditor& editor = w->line_editor();
            there = table->txtmove->isVisible() && editor.line() == line && editor.column() == column &&
                    table->currentRow() == line && table->currentColumn() == column &&
                    table->txtmove->geometry() == table->visualRect(table->model()->index(line, column)) &&
                    table->txtmove->text().toStdString() == text;
            EXPECT_TRUE(there) << "wanted line " << line << " column " << column << " showing \"" << text
                               << "\"; the editor is on line " << editor.line() << " column " << editor.column()
                               << (table->txtmove->isVisible() ? " showing \"" : " hidden, \"")
                               << table->txtmove->text().toStdString() << "\", the table's current cell on line "
                               << table->currentRow() << " column " << table->currentColumn();
        });
        return focused && there;
    }
    // A script stopped by a failed assertion leaves the entry window holding
    // its input: let go, so that closing it asks nothing.
    struct InputLetGo {
        Driver& d;
        const QPointer<VoucherEntryWindow>& w;
        ~InputLetGo() {
            d.gui([&] {
                if (w) w->let_unsaved_changes_go();
            });
        }
    };
};

TEST_P(VoucherLineKeysOnDisplay, TabMovesTheEditorAsEnterDoesAndShiftTabGoesBack) {
    drive([&](Driver& d) {
        show_main_window(d);
        auto* w = open_window<VoucherEntryWindow>(d, kVoucherEntryWindow);
        ASSERT_TRUE(w);
        auto cell = [&](int line, int column) {
            std::string text;
            d.gui([&] { text = w->line_editor().lines()[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)]; });
            return text;
        };

        // 添加记录: the editor on the new line's account. In the layout 金额
        // Tab goes account, summary, debit, credit.
        d.click([&] { return static_cast<QWidget*>(w->cmdaddson); });
        ASSERT_TRUE(editor_at(d, w, 0, kAccountNameColumn, ""));
        d.type("101");
        d.key("Tab");
        ASSERT_TRUE(editor_at(d, w, 0, kSummaryColumn, ""));
        EXPECT_EQ(cell(0, kAccountNameColumn), "现金");
        EXPECT_EQ(cell(0, kAccountCodeColumn), "101");
        d.type("abc");
        d.key("Tab");
        ASSERT_TRUE(editor_at(d, w, 0, kDebitColumn, ""));
        EXPECT_EQ(cell(0, kSummaryColumn), "abc");
        d.type("100");
        d.key("Tab");
        ASSERT_TRUE(editor_at(d, w, 0, kCreditColumn, "0.0000"));
        EXPECT_EQ(cell(0, kDebitColumn), "100.0000");

        // Shift+Tab: back one shown column at a time, the account by its
        // code; on the line's first column it stays.
        d.key("shift+Tab");
        ASSERT_TRUE(editor_at(d, w, 0, kDebitColumn, "100.0000"));
        d.key("shift+Tab");
        ASSERT_TRUE(editor_at(d, w, 0, kSummaryColumn, "abc"));
        d.key("shift+Tab");
        ASSERT_TRUE(editor_at(d, w, 0, kAccountNameColumn, "101"));
        d.key("shift+Tab");
        ASSERT_TRUE(editor_at(d, w, 0, kAccountNameColumn, "101"));

        // Enter and Tab walk the same way; Tab on the last column of the
        // last line hands over to 添加记录, as Enter does.
        d.key("Return");
        ASSERT_TRUE(editor_at(d, w, 0, kSummaryColumn, "abc"));
        d.key("Tab");
        d.key("Tab");
        ASSERT_TRUE(editor_at(d, w, 0, kCreditColumn, "0.0000"));
        d.key("Tab");
        ASSERT_TRUE(d.wait_for([&] { return w->cmdaddson->hasFocus(); })) << describe_focus();
        d.gui([&] { EXPECT_FALSE(w->lines_table()->txtmove->isVisible()); });

        // The second line with Tab alone, then the voucher saved.
        d.key("Return");
        ASSERT_TRUE(editor_at(d, w, 1, kAccountNameColumn, ""));
        d.type("102");
        d.key("Tab");
        d.type("abc");
        d.key("Tab");
        d.key("Tab");
        d.type("100");
        d.key("Tab");
        ASSERT_TRUE(d.wait_for([&] { return w->cmdaddson->hasFocus(); })) << describe_focus();
        EXPECT_EQ(cell(1, kAccountCodeColumn), "102");
        EXPECT_EQ(cell(1, kCreditColumn), "100.0000");
        d.click([&] { return static_cast<QWidget*>(w->txtpzbh); });
        d.type("T001");
        d.click([&] { return static_cast<QWidget*>(w->cmdsave); });
        EXPECT_EQ(answer_box(d, "Return"), kVoucherSavedMessage);
        d.gui([&] { w->close(); });

        // 记帐凭证审核 carries the same editor: the saved voucher paged to,
        // a click on its first account, the arrows, a click on its summary,
        // then Tab and Shift+Tab.
        auto* review = open_window<VoucherReviewWindow>(d, kVoucherReviewWindow);
        ASSERT_TRUE(review);
        d.click([&] { return static_cast<QWidget*>(review->Image2); });
        VoucherLinesTable* table = review->lines_table();
        ASSERT_TRUE(d.wait_for([&] { return table->rowCount() == 2; }));
        QPoint account_cell;
        d.gui([&] { account_cell = table->visualRect(table->model()->index(0, kAccountNameColumn)).center(); });
        d.click([&] { return table->viewport(); }, account_cell);
        ASSERT_TRUE(editor_at(d, review, 0, kAccountNameColumn, "101"));
        // The arrows take the editor from line to line, the highlight with it.
        auto box_on_current_cell = [&](int line) {
            return d.wait_for([&] {
                return table->txtmove->isVisible() && table->currentRow() == line &&
                       table->currentColumn() == kAccountNameColumn && review->line_editor().line() == line &&
                       review->line_editor().column() == kAccountNameColumn &&
                       table->txtmove->geometry() == table->visualRect(table->model()->index(line, kAccountNameColumn));
            });
        };
        ASSERT_TRUE(box_on_current_cell(0));
        d.key("Down");
        EXPECT_TRUE(box_on_current_cell(1)) << "the editor stayed while the table's highlight moved";
        d.key("Up");
        EXPECT_TRUE(box_on_current_cell(0));
        QPoint summary_cell;
        d.gui([&] { summary_cell = table->visualRect(table->model()->index(0, kSummaryColumn)).center(); });
        d.click([&] { return table->viewport(); }, summary_cell);
        ASSERT_TRUE(editor_at(d, review, 0, kSummaryColumn, "abc"));
        d.key("shift+Tab");
        ASSERT_TRUE(editor_at(d, review, 0, kAccountNameColumn, "101"));
        d.key("Tab");
        ASSERT_TRUE(editor_at(d, review, 0, kSummaryColumn, "abc"));
        d.gui([&] { review->close(); });
    });
    EXPECT_EQ(*account().scalar("select count(*) from jzpz2 where j0 = 'T001' and km_code in ('101', '102')").integer(), 2);
}

// Shift+Tab stores what was typed in the cell it leaves, as Tab does (an
// amount in its column's form, the other side cleared), in both windows
// that carry the editor.
TEST_P(VoucherLineKeysOnDisplay, ShiftTabKeepsWhatWasTypedInTheCellItLeaves) {
    drive([&](Driver& d) {
        show_main_window(d);
        auto* w = open_window<VoucherEntryWindow>(d, kVoucherEntryWindow);
        ASSERT_TRUE(w);
        VoucherWindow* shown = w;
        auto cell = [&](int line, int column) {
            std::string text;
            d.gui([&] {
                text = shown->line_editor().lines()[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)];
            });
            return text;
        };

        d.click([&] { return static_cast<QWidget*>(w->cmdaddson); });
        ASSERT_TRUE(editor_at(d, w, 0, kAccountNameColumn, ""));
        d.type("101");
        d.key("Tab");
        d.type("abc");
        d.key("Tab");
        ASSERT_TRUE(editor_at(d, w, 0, kDebitColumn, ""));
        d.type("100");
        d.key("shift+Tab");
        ASSERT_TRUE(editor_at(d, w, 0, kSummaryColumn, "abc"));
        EXPECT_EQ(cell(0, kDebitColumn), "100.0000") << "the debit typed before Shift+Tab was dropped";
        d.key("End");
        d.type("de");
        d.key("shift+Tab");
        ASSERT_TRUE(editor_at(d, w, 0, kAccountNameColumn, "101"));
        EXPECT_EQ(cell(0, kSummaryColumn), "abcde") << "the summary typed before Shift+Tab was dropped";

        // The voucher finished with a second line and saved.
        d.key("Return");
        d.key("Tab");
        d.key("Tab");
        ASSERT_TRUE(editor_at(d, w, 0, kCreditColumn, "0.0000"));
        d.key("Tab");
        ASSERT_TRUE(d.wait_for([&] { return w->cmdaddson->hasFocus(); })) << describe_focus();
        d.key("Return");
        d.type("102");
        d.key("Tab");
        d.key("Tab");
        d.key("Tab");
        d.type("100");
        d.key("Tab");
        ASSERT_TRUE(d.wait_for([&] { return w->cmdaddson->hasFocus(); })) << describe_focus();
        d.click([&] { return static_cast<QWidget*>(w->txtpzbh); });
        d.type("T002");
        d.click([&] { return static_cast<QWidget*>(w->cmdsave); });
        EXPECT_EQ(answer_box(d, "Return"), kVoucherSavedMessage);
        d.gui([&] { w->close(); });

        // 记帐凭证审核: its first line's debit and summary changed, each
        // left with Shift+Tab.
        auto* review = open_window<VoucherReviewWindow>(d, kVoucherReviewWindow);
        ASSERT_TRUE(review);
        shown = review;
        d.click([&] { return static_cast<QWidget*>(review->Image2); });
        VoucherLinesTable* table = review->lines_table();
        ASSERT_TRUE(d.wait_for([&] { return table->rowCount() == 2; }));
        QPoint debit_cell;
        d.gui([&] { debit_cell = table->visualRect(table->model()->index(0, kDebitColumn)).center(); });
        d.click([&] { return table->viewport(); }, debit_cell);
        d.click([&] { return static_cast<QWidget*>(table->txtmove); });
        ASSERT_TRUE(editor_at(d, review, 0, kDebitColumn, "100.0000"));
        d.key("ctrl+a");
        d.type("50");
        d.key("shift+Tab");
        ASSERT_TRUE(editor_at(d, review, 0, kSummaryColumn, "abcde"));
        EXPECT_EQ(cell(0, kDebitColumn), "50.0000");
        d.key("End");
        d.type("f");
        d.key("shift+Tab");
        ASSERT_TRUE(editor_at(d, review, 0, kAccountNameColumn, "101"));
        EXPECT_EQ(cell(0, kSummaryColumn), "abcdef");
    });
}

// Esc in a cell being typed (科目, 摘要, 借方) gives the cell back the text
// it held before the typing began, the keyboard staying in it: typing, Enter,
// an arrow and Tab act at once. Esc with nothing typed is the window's: it
// asks about the input not saved.
TEST_P(VoucherLineKeysOnDisplay, EscInACellBeingTypedGivesItsTextBackAndKeepsTheKeyboard) {
    drive([&](Driver& d) {
        show_main_window(d);
        QPointer<VoucherEntryWindow> w = open_window<VoucherEntryWindow>(d, kVoucherEntryWindow);
        ASSERT_TRUE(w);
        InputLetGo let_go{d, w};
        auto cell = [&](int line, int column) {
            std::string text;
            d.gui([&] { text = w->line_editor().lines()[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)]; });
            return text;
        };
        d.click([&] { return static_cast<QWidget*>(w->cmdaddson); });
        d.type("101");
        d.key("Tab");
        d.type("abc");
        d.key("Tab");
        d.type("100");
        d.key("Tab");
        d.key("Tab");
        ASSERT_TRUE(d.wait_for([&] { return w->cmdaddson->hasFocus(); })) << describe_focus();
        d.key("Return");
        ASSERT_TRUE(editor_at(d, w, 1, kAccountNameColumn, ""));

        // 科目: typing goes on at once.
        d.type("999");
        d.key("Escape");
        ASSERT_TRUE(editor_at(d, w, 1, kAccountNameColumn, ""));
        d.type("102");
        d.key("Tab");
        ASSERT_TRUE(editor_at(d, w, 1, kSummaryColumn, ""));
        EXPECT_EQ(cell(1, kAccountCodeColumn), "102");
        // 摘要: Enter at once, the typed text never reaching the cell.
        d.type("xyz");
        d.key("Escape");
        ASSERT_TRUE(editor_at(d, w, 1, kSummaryColumn, ""));
        d.key("Return");
        ASSERT_TRUE(editor_at(d, w, 1, kDebitColumn, ""));
        EXPECT_EQ(cell(1, kSummaryColumn), "");
        // 借方: an arrow at once; on the line above, the amount it held
        // before the typing, then Tab at once.
        d.type("55");
        d.key("Escape");
        ASSERT_TRUE(editor_at(d, w, 1, kDebitColumn, ""));
        d.key("Up");
        ASSERT_TRUE(editor_at(d, w, 0, kDebitColumn, "100.0000"));
        d.type("7");
        d.key("Escape");
        ASSERT_TRUE(editor_at(d, w, 0, kDebitColumn, "100.0000"));
        d.key("Tab");
        ASSERT_TRUE(editor_at(d, w, 0, kCreditColumn, "0.0000"));
        EXPECT_EQ(cell(0, kDebitColumn), "100.0000");
        d.key("Down");
        ASSERT_TRUE(editor_at(d, w, 1, kCreditColumn, ""));
        d.type("100");
        d.key("Return");
        ASSERT_TRUE(d.wait_for([&] { return w->cmdaddson->hasFocus(); })) << describe_focus();
        EXPECT_EQ(cell(1, kCreditColumn), "100.0000");

        // A second Esc is the window's: it asks; 取消 keeps the window and
        // the keyboard in the cell, 不保存 closes it.
        d.key("Return");
        ASSERT_TRUE(editor_at(d, w, 2, kAccountNameColumn, ""));
        d.type("1");
        d.key("Escape");
        ASSERT_TRUE(editor_at(d, w, 2, kAccountNameColumn, ""));
        d.key("Escape");
        EXPECT_EQ(answer_box(d, "Escape"), kEntryDisplayQuestion);
        d.gui([&] { ASSERT_TRUE(w && w->isVisible()) << "取消 closed the window"; });
        if (HasFatalFailure()) return;
        ASSERT_TRUE(editor_at(d, w, 2, kAccountNameColumn, ""));
        d.key("Escape");
        EXPECT_EQ(answer_box(d, "n"), kEntryDisplayQuestion);
        EXPECT_TRUE(d.wait_for([&] { return !w || !w->isVisible(); }));
    });
    EXPECT_EQ(*account().scalar("select count(*) from jzpz1").integer(), 0);
}

// One click on a cell of a line edits it, as a cell of a document window:
// the keyboard is in the cell and what is typed replaces its text. With
// nothing left unsaved, Esc after Esc closes the window without a question.
TEST_P(VoucherLineKeysOnDisplay, OneClickOnACellEditsIt) {
    drive([&](Driver& d) {
        show_main_window(d);
        QPointer<VoucherEntryWindow> w = open_window<VoucherEntryWindow>(d, kVoucherEntryWindow);
        ASSERT_TRUE(w);
        InputLetGo let_go{d, w};
        auto cell = [&](int line, int column) {
            std::string text;
            d.gui([&] { text = w->line_editor().lines()[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)]; });
            return text;
        };
        VoucherLinesTable* table = w->lines_table();
        auto click_cell = [&](int line, int column) {
            QPoint spot;
            d.gui([&] { spot = table->visualRect(table->model()->index(line, column)).center(); });
            d.click([&] { return table->viewport(); }, spot);
        };
        d.click([&] { return static_cast<QWidget*>(w->txtpzbh); });
        d.type("T004");
        d.click([&] { return static_cast<QWidget*>(w->cmdaddson); });
        d.type("101");
        d.key("Tab");
        d.type("abc");
        d.key("Tab");
        d.type("100");
        d.key("Tab");
        d.key("Tab");
        d.key("Return");
        d.type("102");
        d.key("Tab");
        d.type("def");
        d.key("Tab");
        d.key("Tab");
        d.type("100");
        d.key("Tab");
        ASSERT_TRUE(d.wait_for([&] { return w->cmdaddson->hasFocus(); })) << describe_focus();

        click_cell(0, kSummaryColumn);
        ASSERT_TRUE(editor_at(d, w, 0, kSummaryColumn, "abc"));
        d.type("xyz");
        d.key("Return");
        ASSERT_TRUE(editor_at(d, w, 0, kDebitColumn, "100.0000"));
        EXPECT_EQ(cell(0, kSummaryColumn), "xyz");
        // The account by its code, as Enter looks it up.
        click_cell(1, kAccountNameColumn);
        ASSERT_TRUE(editor_at(d, w, 1, kAccountNameColumn, "102"));
        d.type("101");
        d.key("Tab");
        ASSERT_TRUE(editor_at(d, w, 1, kSummaryColumn, "def"));
        EXPECT_EQ(cell(1, kAccountCodeColumn), "101");
        EXPECT_EQ(cell(1, kAccountNameColumn), "现金");

        d.click([&] { return static_cast<QWidget*>(w->cmdsave); });
        EXPECT_EQ(answer_box(d, "Return"), kVoucherSavedMessage);
        click_cell(1, kDebitColumn);
        ASSERT_TRUE(editor_at(d, w, 1, kDebitColumn, "0.0000"));
        d.type("5");
        d.key("Escape");
        ASSERT_TRUE(editor_at(d, w, 1, kDebitColumn, "0.0000"));
        d.key("Escape");
        EXPECT_EQ(box_text(d, std::chrono::milliseconds(300)), "");
        EXPECT_TRUE(d.wait_for([&] { return !w || !w->isVisible(); }));
    });
    EXPECT_EQ(*account().scalar("select count(*) from jzpz2 where j0 = 'T004' and km_code = '101' and j2 = 'xyz'")
                   .integer(),
              1);
}

INSTANTIATE_TEST_SUITE_P(Engines, VoucherLineKeysOnDisplay, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
