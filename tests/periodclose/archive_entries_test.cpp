// An archive of a business close opened from the archive history works as
// the account set does: every menu entry opens its window under the rights
// check (whose usage rows go on), the archive's documents are there, the
// main window says which data is open, and the history switches again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QSettings>
#include <QTimer>

#include "orvexa/program_windows.h"
#include "periodclose/archive_history.h"
#include "periodclose/archive_history_window.h"
#include "periodclose/business_close.h"
#include "platform/db/postgresql/postgresql_server.h"
#include "platform/ui/grid.h"
#include "session/rights.h"
#include "session/window_catalog.h"
#include "shell/main_window.h"
#include "shell/menu_table.h"
#include "shell/shell_fixture.h"

namespace morvantis::testing {
namespace {

using namespace morvantis::shell;

class ArchiveEntriesTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        log_in();
        context.main_connection_string = context.connection_string_for(main_name);
        context.main_connection = test_server->connect(main_name);
        settings = std::make_unique<QSettings>(QString::fromStdString(program.path() + "/settings.ini"),
                                               QSettings::IniFormat);
        catalog = std::make_unique<session::WindowCatalog>(context);
        orvexa::register_program_windows(*catalog);
        main_window = std::make_unique<MainWindow>(context, *catalog, settings.get());
        // A modal window that opens is closed at once, so nothing blocks.
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || !w->isModal()) continue;
                if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
                else w->close();
            }
        });
        closer.start();
    }
    void TearDown() override {
        closer.stop();
        close_all();
        main_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        catalog.reset();
        context.account_connection.reset();
        if (auto* pg = dynamic_cast<db::PgServer*>(&test_server->server()))
            for (const std::string& archive : periodclose::archive_database_names(account_name))
                pg->drop_forcefully(archive);
        ShellTest::TearDown();
    }
    void close_all() {
        catalog->registry().close_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A business close of the account set that saves the stock-in and
    // stock-out documents, one stock-in document in it.
    std::string close_period() {
        account().execute("update backuptable set xuanz=case when gridoption_id in ('jcd1', 'ccd1') then 1 else 0 end");
        account().execute("insert into JCD1 (dh) values (?)", {"ARCHIVED"});
        const std::string file = folder.path() + "/march.bak";
        periodclose::BusinessCloseRequest request{account_name,
                                                  {context.work_date, context.current_user, file, "三月"},
                                                  test_server->unique_name("temp"),
                                                  test_server->unique_name("lock")};
        auto outcome = periodclose::close_business_period(test_server->server(), account(), request);
        EXPECT_FALSE(outcome.refusal) << *outcome.refusal;
        return file;
    }
    std::int64_t archived_documents() {
        return account().scalar("select count(*) from JCD1 where dh=?", {"ARCHIVED"}).integer().value_or(-1);
    }

    // Every menu entry that names a window opens it, with no failure shown.
    void expect_every_entry_opens(const std::vector<MenuEntry>& entries) {
        for (const MenuEntry& entry : entries) {
            if (entry.kind == EntryKind::Submenu) expect_every_entry_opens(entry.children);
            if (entry.kind != EntryKind::Window && entry.kind != EntryKind::Statistics) continue;
            if (entry.window.empty()) continue;
            SCOPED_TRACE("menu " + entry.name + " -> " + entry.window);
            messages->clear();
            main_window->action(entry.name)->trigger();
            QCoreApplication::processEvents();
            for (const std::string& text : messages->texts()) {
                EXPECT_EQ(text.find("失败"), std::string::npos) << text;
                EXPECT_EQ(text.find("不存在"), std::string::npos) << text;
                EXPECT_NE(text, session::kNoRightMessage);
            }
            close_all();
            ++entries_run;
        }
    }

    TempFolder folder;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<session::WindowCatalog> catalog;
    std::unique_ptr<MainWindow> main_window;
    QTimer closer;
    int entries_run = 0;
};

TEST_P(ArchiveEntriesTest, AnArchiveWorksAsTheAccountSetDoesAndSwitchesAgain) {
    const std::string file = close_period();
    EXPECT_EQ(archived_documents(), 0);
    const std::int64_t live_log = log_rows();

    auto* history = dynamic_cast<periodclose::ArchiveHistoryWindow*>(catalog->open(periodclose::kArchiveHistoryWindow));
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->vsgrid1->row_count(), 1);
    ASSERT_TRUE(history->open_current_archive());
    ASSERT_TRUE(context.archive_open);
    EXPECT_EQ(archived_documents(), 1);

    // The main window says which data is open.
    main_window->show_open_data();
    EXPECT_NE(main_window->status_panel(0)->text().toStdString().find("历史数据【" + file + "】"), std::string::npos);

    // Rights as the login has them; the usage log goes on in the archive.
    const std::int64_t archive_log = log_rows();
    EXPECT_GE(archive_log, live_log);
    EXPECT_TRUE(session::check_right(context, "进仓单"));
    EXPECT_EQ(log_rows(), archive_log + 1);
    for (const MenuDef& menu : main_menus()) expect_every_entry_opens(menu.entries);
    EXPECT_GT(entries_run, 50);

    // The history of the archive lists the closes and switches again.
    history = dynamic_cast<periodclose::ArchiveHistoryWindow*>(catalog->open(periodclose::kArchiveHistoryWindow));
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->vsgrid1->row_count(), 1);
    ASSERT_TRUE(history->open_current_archive());
    EXPECT_TRUE(context.archive_open);
    EXPECT_EQ(archived_documents(), 1);
    EXPECT_TRUE(messages->texts().empty() || messages->texts().back().find("失败") == std::string::npos);

    // Back on the account set's own data (as a login does), the welcome again.
    context.archive_open = false;
    main_window->show_open_data();
    EXPECT_EQ(main_window->status_panel(0)->text().toStdString(), kWelcomeText);
}

INSTANTIATE_TEST_SUITE_P(Engines, ArchiveEntriesTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
