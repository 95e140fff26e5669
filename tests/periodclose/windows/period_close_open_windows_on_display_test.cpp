// The business close and the whole-database close clear the documents: the
// client's other windows close first, as a switch of the data set closes
// them, so that none shows or saves a document the close removed. A window
// with unsaved changes asks; 取消 keeps it and refuses the close before
// anything runs. Keys, clicks and the answers go through the X server.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <algorithm>
#include <string>
#include <vector>

#include "documents/windows/business_document_window.h"
#include "periodclose/business_close.h"
#include "periodclose/windows/close_file_questions.h"
#include "periodclose/windows/period_close_window.h"
#include "periodclose/windows/whole_database_close_window.h"
#include "platform/ui/unsaved_changes.h"
#include "support/account_set_test.h"
#include "support/windows/program_on_display.h"

namespace morvantis::testing {
namespace {

class PeriodCloseOpenWindowsOnDisplay : public ProgramOnDisplay {
protected:
    long long history_rows() { return *account().scalar("select count(*) from history").integer(); }

    // Runs the close of the close window `name` with 确定, answering its
    // questions (Yes), its notice, and the question of the window with
    // changes with `changes_answer`; returns the texts of the boxes in
    // the order they came.
    std::vector<std::string> run_close(Driver& d, const char* name, const char* changes_answer) {
        QWidget* window = open(d, name);
        EXPECT_TRUE(window);
        if (!window) return {};
        d.gui([&] {
            // A file of its own for every close: a file the history names is refused.
            window->findChild<QLineEdit*>("Text1")->setText(
                QString::fromStdString(folder.path() + "/" + name + std::to_string(history_rows()) + ".bak"));
        });
        d.click([&] { return static_cast<QWidget*>(button(window, "确定")); });
        std::vector<std::string> seen;
        const std::string changes_question = std::string("【出仓单】") + ui::kUnsavedChangesQuestion;
        for (std::string text; !(text = box_text(d, std::chrono::milliseconds(3000))).empty();) {
            const bool asks = text == changes_question;
            const bool question = text == periodclose::kPeriodCloseQuestion || text.find("请确认是否继续") != std::string::npos;
            answer_box(d, asks ? changes_answer : question ? "y" : "Return");
            seen.push_back(text);
            if (text == periodclose::kPeriodCloseDoneMessage || text == periodclose::kCloseWindowsRefused) break;
        }
        return seen;
    }
    static bool saw(const std::vector<std::string>& seen, const std::string& text) {
        return std::find(seen.begin(), seen.end(), text) != seen.end();
    }

    TempFolder folder;
};

TEST_P(PeriodCloseOpenWindowsOnDisplay, TheOtherWindowsCloseFirstAndCancelRefusesTheClose) {
    mark_system_started(account());
    for (const char* close_window : {periodclose::kPeriodCloseWindow, periodclose::kWholeDatabaseCloseWindow}) {
        SCOPED_TRACE(close_window);
        drive([&](Driver& d) {
            show_main_window(d);
            QPointer<QWidget> unchanged = open(d, "frmspdamx");
            QPointer<documents::BusinessDocumentWindow> sale =
                dynamic_cast<documents::BusinessDocumentWindow*>(document_with_changes(d, "frmccd"));
            ASSERT_TRUE(sale && unchanged);
            const long long before = history_rows();

            // 取消 on the question: every window stays as it was, the close
            // does not run.
            std::vector<std::string> seen = run_close(d, close_window, "Escape");
            EXPECT_TRUE(saw(seen, periodclose::kCloseClosesWindowsNotice)) << ::testing::PrintToString(seen);
            EXPECT_EQ(seen.back(), periodclose::kCloseWindowsRefused) << ::testing::PrintToString(seen);
            d.gui([&] {
                ASSERT_TRUE(sale && unchanged);
                EXPECT_TRUE(sale->has_unsaved_changes());
                EXPECT_EQ(header_field(sale, "备注")->text(), "abc");
            });
            EXPECT_EQ(history_rows(), before);

            // 否: the windows close, then the close runs, its own window
            // open. The close takes the server's one lock of such work: on
            // the test server, which other test programs share, it would
            // refuse them theirs; an embedded server is the test's own.
            if (GetParam() != "sqlite") return;
            seen = run_close(d, close_window, "n");
            EXPECT_EQ(seen.back(), periodclose::kPeriodCloseDoneMessage) << ::testing::PrintToString(seen);
            d.gui([&] {
                EXPECT_FALSE(sale);
                EXPECT_FALSE(unchanged);
                // The close window stays in front of the navigation.
                EXPECT_EQ(active_child(), catalog->registry().find(close_window));
                EXPECT_TRUE(catalog->registry().find("frmmenu"));
            });
            EXPECT_EQ(history_rows(), before + 1);
            d.gui([&] { catalog->registry().close_all(); });
        });
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, PeriodCloseOpenWindowsOnDisplay, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
