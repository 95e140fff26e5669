// The business period close window: its category list and batch selection,
// the questions before the close, and the whole-database close window being
// registered without a menu entry.
#include "periodclose/windows/period_close_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "orvexa/program_windows.h"
#include "periodclose/business_close.h"
#include "periodclose/system_start_guard.h"
#include "periodclose/windows/whole_database_close_window.h"
#include "platform/ui/child_window_area.h"
#include "platform/ui/focus_return.h"
#include "platform/ui/grid.h"
#include "platform/ui/work_progress.h"
#include "support/account_set_test.h"
#include "support/windows/keys.h"
#include "support/windows/server_operation_turn.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

using periodclose::PeriodCloseWindow;

class PeriodCloseWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The closes run here take the server's one operation lock.
        turn = std::make_unique<ServerOperationTurn>(test_server->data_source());
        context.server_name = test_server->data_source();
        context.database_name = c().database();
        orvexa::register_program_windows(*catalog);
        mark_system_started(c());
        c().execute("delete from backuptable");
        c().execute(
            "insert into backuptable (xuanz, function_lb, function_mc, gridoption_id) values "
            "(1, '业务处理', '进仓单', 'g1'), (0, '业务处理', '出仓单', 'g2'), (0, '财务管理', '付款单', 'g3'), "
            "(0, null, '无类别', 'g4')");
    }
    PeriodCloseWindow* open() {
        return dynamic_cast<PeriodCloseWindow*>(catalog->open(periodclose::kPeriodCloseWindow));
    }
    std::unique_ptr<ServerOperationTurn> turn;
    std::vector<std::string> flags(const std::string& category) {
        std::vector<std::string> out;
        for (const db::Row& row :
             c().query("select xuanz from backuptable where function_lb=? order by id", {category}).rows)
            out.push_back(row[0].text());
        return out;
    }
};

TEST_P(PeriodCloseWindowTest, ListsEachCategoryOnceAndTogglesAWholeCategoryAsItsFirstRowDecides) {
    PeriodCloseWindow* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->lbtitle->text().toStdString(), "演示公司期末结转");
    ASSERT_EQ(window->Combo1->count(), 2);
    EXPECT_EQ(window->Combo1->itemText(0).toStdString(), "业务处理");
    EXPECT_EQ(window->Combo1->itemText(1).toStdString(), "财务管理");
    EXPECT_EQ(window->vsgrid1->row_count(), 4);

    // The first row is selected: the whole category goes off, then on again.
    window->choose_category("业务处理");
    EXPECT_EQ(flags("业务处理"), (std::vector<std::string>{"0", "0"}));
    window->choose_category("业务处理");
    EXPECT_EQ(flags("业务处理"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(flags("财务管理"), (std::vector<std::string>{"0"}));
}

TEST_P(PeriodCloseWindowTest, AnsweringNoChangesNothingAndShowsNothingMore) {
    PeriodCloseWindow* window = open();
    window->Text1->setText("/tmp/never-written.bak");
    messages->answers.push_back(ui::Answer::No);
    EXPECT_FALSE(window->run_close());
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{periodclose::kPeriodCloseQuestion}));
    EXPECT_EQ(c().scalar("select count(*) from history").decimal_or_zero().to_int64().value_or(-1), 0);
}

// The close takes its time: while it runs, its progress stands in front of
// the close window; it is gone when the close says it is done.
TEST_P(PeriodCloseWindowTest, TheCloseShowsItsProgressInFrontOfItsWindowWhileItRuns) {
    PeriodCloseWindow* window = open();
    ASSERT_NE(window, nullptr);
    TempFolder folder;
    window->Text1->setText(QString::fromStdString(folder.path() + "/close.bak"));
    messages->answers = {ui::Answer::Yes, ui::Answer::Yes};
    struct Seen {
        bool shown = false;
        bool over_window = false;
        std::string title;
    } seen;
    // Runs at the first moment the close lets the window paint.
    QTimer::singleShot(0, [&] {
        if (ui::WorkProgressDialog* progress = ui::WorkProgressDialog::running()) {
            seen.shown = progress->isVisible();
            seen.over_window = progress->parentWidget() == window && progress->isWindow();
            seen.title = progress->windowTitle().toStdString();
        }
    });
    EXPECT_TRUE(window->run_close()) << ::testing::PrintToString(messages->texts());
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.over_window);
    EXPECT_EQ(seen.title, "期末结转");
    EXPECT_EQ(ui::WorkProgressDialog::running(), nullptr);
    EXPECT_EQ(messages->texts().back(), periodclose::kPeriodCloseDoneMessage);
}

// In the main window, beside the navigation: the close window stays the
// active child window while the close runs and after it, its field keeps
// the focus, and the navigation does not come over it.
TEST_P(PeriodCloseWindowTest, TheCloseWindowStaysInFrontOfTheNavigation) {
    ui::ActivationReturn activation;
    QMainWindow frame;
    auto* area = new ui::ChildWindowArea(&frame);
    frame.setCentralWidget(area);
    frame.resize(1200, 850);
    auto* navigation = new QWidget;
    new QPushButton("历史查询", navigation);
    QMdiSubWindow* navigation_sub = area->addSubWindow(navigation);
    PeriodCloseWindow* window = open();
    ASSERT_NE(window, nullptr);
    QMdiSubWindow* sub = area->addSubWindow(window);
    show_active(frame);
    navigation_sub->show();
    sub->show();
    area->setActiveSubWindow(sub);
    TempFolder folder;
    window->Text1->setText(QString::fromStdString(folder.path() + "/close.bak"));
    window->Text1->setFocus();
    settle();
    ASSERT_EQ(area->activeSubWindow(), sub);
    messages->answers = {ui::Answer::Yes, ui::Answer::Yes};
    // The close starts while the question just answered still has the
    // activation, as it does on the screen.
    QWidget question;
    show_active(question);
    QMdiSubWindow* active_while_running = nullptr;
    QTimer::singleShot(0, [&] { active_while_running = area->activeSubWindow(); });
    EXPECT_TRUE(window->run_close()) << ::testing::PrintToString(messages->texts());
    question.close();
    settle();
    EXPECT_EQ(active_while_running, sub);
    EXPECT_EQ(area->activeSubWindow(), sub);
    EXPECT_EQ(QApplication::focusWidget(), window->Text1);
    sub->setWidget(nullptr);  // the catalogue's window, not the frame's
}

// Before the system start the close would make every opening stock the
// current stock, nothing: both windows say so before any question, and
// nothing runs.
TEST_P(PeriodCloseWindowTest, BeforeTheSystemStartBothWindowsRefuseBeforeAnyQuestion) {
    c().execute("update gridoption set appreadonly = 0 where tablename = 'SPDAMX'");
    TempFolder folder;
    for (const char* name : {periodclose::kPeriodCloseWindow, periodclose::kWholeDatabaseCloseWindow}) {
        SCOPED_TRACE(name);
        QWidget* window = catalog->open(name);
        ASSERT_NE(window, nullptr);
        window->findChild<QLineEdit*>("Text1")->setText(QString::fromStdString(folder.path() + "/march.bak"));
        messages->clear();
        messages->answers = {ui::Answer::Yes, ui::Answer::Yes};
        bool closed = true;
        if (auto* business = dynamic_cast<PeriodCloseWindow*>(window)) closed = business->run_close();
        else closed = dynamic_cast<periodclose::WholeDatabaseCloseWindow*>(window)->run_close();
        EXPECT_FALSE(closed);
        EXPECT_EQ(messages->texts(), (std::vector<std::string>{periodclose::kSystemNotStartedCloseMessage}));
        EXPECT_EQ(c().scalar("select count(*) from history").decimal_or_zero().to_int64().value_or(-1), 0);
        EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    }
}

TEST_P(PeriodCloseWindowTest, TheWholeDatabaseCloseWindowOpensByNameOnly) {
    QWidget* window = catalog->open(periodclose::kWholeDatabaseCloseWindow);
    ASSERT_NE(dynamic_cast<periodclose::WholeDatabaseCloseWindow*>(window), nullptr);
    EXPECT_TRUE(static_cast<periodclose::WholeDatabaseCloseWindow*>(window)->Text1->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, PeriodCloseWindowTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
