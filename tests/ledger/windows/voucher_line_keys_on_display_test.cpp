// Tab and Shift+Tab in the line editor of 记帐凭证录入, typed through the X
// server: Tab stores the cell, works out what depends on it and moves on as
// Enter does; Shift+Tab goes back one shown column; the table's current cell
// is always the one the editor stands over, with the keyboard in the editor.
// A voucher typed with Tab alone saves with its accounts; the review window,
// which carries the same editor, takes Tab alike.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <string>

#include "ledger/vouchers/voucher_save.h"
#include "ledger/vouchers/windows/voucher_entry_window.h"
#include "ledger/vouchers/windows/voucher_lines_table.h"
#include "ledger/vouchers/windows/voucher_review_window.h"
#include "platform/ui/link_label.h"
#include "support/windows/program_on_display.h"

namespace morvantis::testing {
namespace {

using namespace ledger;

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
        // a click on its first account, a click into the editor there, then
        // Tab and Shift+Tab.
        auto* review = open_window<VoucherReviewWindow>(d, kVoucherReviewWindow);
        ASSERT_TRUE(review);
        d.click([&] { return static_cast<QWidget*>(review->Image2); });
        VoucherLinesTable* table = review->lines_table();
        ASSERT_TRUE(d.wait_for([&] { return table->rowCount() == 2; }));
        QPoint account_cell;
        d.gui([&] { account_cell = table->visualRect(table->model()->index(0, kAccountNameColumn)).center(); });
        d.click([&] { return table->viewport(); }, account_cell);
        // The click leaves the keyboard in the table; its arrows take the
        // editor along with the highlight, as a click on that cell would.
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
        d.click([&] { return static_cast<QWidget*>(table->txtmove); });
        ASSERT_TRUE(editor_at(d, review, 0, kAccountNameColumn, "101"));
        d.key("Tab");
        ASSERT_TRUE(editor_at(d, review, 0, kSummaryColumn, "abc"));
        d.key("shift+Tab");
        ASSERT_TRUE(editor_at(d, review, 0, kAccountNameColumn, "101"));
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

INSTANTIATE_TEST_SUITE_P(Engines, VoucherLineKeysOnDisplay, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
