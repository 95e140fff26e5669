// Opening an archive from 历史查询 closes the open windows first, each with
// unsaved changes asking whether to save them: 取消 (or Esc) on any of those
// questions ends the round at once, with no further question, every window
// open as it was and no change let go. Only once every question was answered
// without 取消 do the windows close and the switch happen. The clerk's
// edits, the questions and their answers all go through the X server.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <string>
#include <vector>

#include "documents/windows/business_document_window.h"
#include "periodclose/archive_history.h"
#include "periodclose/windows/archive_history_window.h"
#include "platform/db/backup_file.h"
#include "platform/db/postgresql/postgresql_server.h"
#include "platform/ui/grid.h"
#include "platform/ui/unsaved_changes.h"
#include "support/windows/program_on_display.h"

namespace morvantis::testing {
namespace {

constexpr const char* kNotice = "将打开历史数据，已打开的功能窗口将全部关闭。";
constexpr const char* kRefused = "有窗口未能关闭，请先关闭所有功能窗口再打开历史数据。";

std::string question_of(const char* kind) { return std::string("【") + kind + "】" + ui::kUnsavedChangesQuestion; }

class ArchiveSwitchQuestionsOnDisplay : public ProgramOnDisplay {
protected:
    void SetUp() override {
        ProgramOnDisplay::SetUp();
        if (IsSkipped()) return;
        archive_file = folder.path() + "/close2023.bak";
        db::write_backup(account(), archive_file);
        account().execute("insert into history (FileName, czy) values (?, ?)", {archive_file, "系统管理员"});
    }
    void TearDown() override {
        if (!on_display()) return;
        close_windows();
        context.account_connection.reset();
        if (auto* pg = dynamic_cast<db::PgServer*>(&test_server->server()))
            for (const std::string& archive : periodclose::archive_databases(*pg, account_name))
                pg->drop_forcefully(archive);
        ShellTest::TearDown();
    }

    // The archive of the history list's row opened by a double-click.
    void open_the_archive(Driver& d) {
        QWidget* history = open(d, periodclose::kArchiveHistoryWindow);
        ASSERT_TRUE(history);
        d.double_click([&] {
            auto* grid = history->findChild<ui::Grid*>("vsgrid1");
            return grid ? grid->view()->viewport() : nullptr;
        }, QPoint(40, 10));
    }

    TempFolder folder;
    std::string archive_file;
};

// 取消 or Esc on the first question, then on the second after 否 on the
// first: the round ends there, nothing is closed or let go. Then 否 to both:
// the windows close and the archive opens.
TEST_P(ArchiveSwitchQuestionsOnDisplay, CancelOnAnyQuestionEndsTheRoundAtOnce) {
    drive([&](Driver& d) {
        show_main_window(d);
        QPointer<QWidget> unchanged = open(d, "frmspdamx");
        QPointer<documents::BusinessDocumentWindow> sale =
            dynamic_cast<documents::BusinessDocumentWindow*>(document_with_changes(d, "frmccd"));
        QPointer<documents::BusinessDocumentWindow> purchase =
            dynamic_cast<documents::BusinessDocumentWindow*>(document_with_changes(d, "frmjcd"));
        ASSERT_TRUE(sale && purchase && unchanged);

        struct Round {
            const char* name;
            // The answers to the questions, in the order asked.
            std::vector<std::function<std::string(Driver&)>> answers;
        };
        auto key = [](const char* k) { return [k](Driver& d) { return answer_box(d, k); }; };
        auto cancel_clicked = [](Driver& d) { return click_box_button(d, "取消"); };
        for (const Round& round : {Round{"Esc on the first", {key("Escape")}},
                                   Round{"取消 clicked on the first", {cancel_clicked}},
                                   Round{"否 on the first, Esc on the second", {key("n"), key("Escape")}},
                                   Round{"否 on the first, 取消 clicked on the second", {key("n"), cancel_clicked}}}) {
            SCOPED_TRACE(round.name);
            open_the_archive(d);
            EXPECT_EQ(answer_box(d, "Return"), kNotice);
            std::vector<std::string> asked;
            for (const auto& answer : round.answers) asked.push_back(answer(d));
            const std::vector<std::string> questions{question_of("出仓单"), question_of("进仓单")};
            EXPECT_EQ(asked, std::vector<std::string>(questions.begin(), questions.begin() + round.answers.size()));
            // No further question: only the refusal.
            EXPECT_EQ(answer_box(d, "Return"), kRefused);
            EXPECT_EQ(box_text(d, std::chrono::milliseconds(300)), "");
            d.gui([&] {
                ASSERT_TRUE(sale && purchase && unchanged) << "a window was closed";
                EXPECT_TRUE(sale->has_unsaved_changes());
                EXPECT_TRUE(purchase->has_unsaved_changes());
                EXPECT_EQ(header_field(sale, "备注")->text(), "abc");
                EXPECT_EQ(header_field(purchase, "备注")->text(), "abc");
                EXPECT_FALSE(context.archive_open);
            });
            if (HasFatalFailure()) return;
        }

        open_the_archive(d);
        EXPECT_EQ(answer_box(d, "Return"), kNotice);
        EXPECT_EQ(answer_box(d, "n"), question_of("出仓单"));
        EXPECT_EQ(answer_box(d, "n"), question_of("进仓单"));
        EXPECT_EQ(box_text(d, std::chrono::milliseconds(300)), "");
        d.gui([&] {
            EXPECT_FALSE(sale);
            EXPECT_FALSE(purchase);
            EXPECT_FALSE(unchanged);
            EXPECT_TRUE(context.archive_open);
        });
    });
}

// Enter on the list's current row opens that archive as a double-click does:
// the same notice, the same question of each window with unsaved changes,
// the same refusal after 取消, and the switch once every question was let
// go. The row is chosen with a click, the keys come through the display.
TEST_P(ArchiveSwitchQuestionsOnDisplay, EnterOnARowOpensItsArchiveAsADoubleClickDoes) {
    drive([&](Driver& d) {
        show_main_window(d);
        QPointer<documents::BusinessDocumentWindow> purchase =
            dynamic_cast<documents::BusinessDocumentWindow*>(document_with_changes(d, "frmjcd"));
        ASSERT_TRUE(purchase);
        QPointer<QWidget> history = open(d, periodclose::kArchiveHistoryWindow);
        ASSERT_TRUE(history);
        auto list = [&]() -> QWidget* {
            auto* grid = history ? history->findChild<ui::Grid*>("vsgrid1") : nullptr;
            return grid ? grid->view() : nullptr;
        };
        d.click([&] { return list() ? static_cast<QAbstractItemView*>(list())->viewport() : nullptr; }, QPoint(40, 10));
        d.gui([&] { ASSERT_EQ(QApplication::focusWidget(), list()) << describe_focus(); });
        if (HasFatalFailure()) return;

        d.key("Return");
        EXPECT_EQ(answer_box(d, "Return"), kNotice);
        EXPECT_EQ(answer_box(d, "Escape"), question_of("进仓单"));
        EXPECT_EQ(answer_box(d, "Return"), kRefused);
        EXPECT_EQ(box_text(d, std::chrono::milliseconds(300)), "");
        d.gui([&] {
            ASSERT_TRUE(purchase && history) << "a window was closed";
            EXPECT_TRUE(purchase->has_unsaved_changes());
            EXPECT_FALSE(context.archive_open);
        });
        if (HasFatalFailure()) return;

        // The history list has the keyboard again: Enter once more.
        ASSERT_TRUE(d.wait_for([&] { return QApplication::focusWidget() == list(); })) << describe_focus();
        d.key("Return");
        EXPECT_EQ(answer_box(d, "Return"), kNotice);
        EXPECT_EQ(answer_box(d, "n"), question_of("进仓单"));
        EXPECT_EQ(box_text(d, std::chrono::milliseconds(300)), "");
        d.gui([&] {
            EXPECT_FALSE(purchase);
            EXPECT_FALSE(history) << "the history window stays after the switch";
            EXPECT_TRUE(context.archive_open);
            EXPECT_EQ(context.archive_file, archive_file);
        });
    });
}

INSTANTIATE_TEST_SUITE_P(Engines, ArchiveSwitchQuestionsOnDisplay, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
