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

#include <chrono>
#include <thread>

#include "ledger/statements/balance_statements.h"
#include "orvexa/program_windows.h"
#include "periodclose/archive_history.h"
#include "periodclose/windows/archive_history_window.h"
#include "periodclose/windows/archive_login.h"
#include "periodclose/business_close.h"
#include "platform/db/postgresql/postgresql_server.h"
#include "platform/ui/grid.h"
#include "session/rights.h"
#include "session/window_catalog.h"
#include "shell/login.h"
#include "shell/main_window.h"
#include "shell/menu_table.h"
#include "shell/windows/shell_fixture.h"
#include "support/account_set_test.h"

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
            for (const std::string& archive : periodclose::archive_databases(*pg, account_name))
                pg->drop_forcefully(archive);
        ShellTest::TearDown();
    }
    void close_all() {
        catalog->registry().close_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A business close of the account set that saves the stock-in and
    // stock-out documents, one stock-in document numbered `mark` in it.
    std::string close_period(const std::string& name = "march", const std::string& mark = "ARCHIVED") {
        mark_system_started(account());
        account().execute("update backuptable set xuanz=case when gridoption_id in ('jcd1', 'ccd1') then 1 else 0 end");
        account().execute("insert into JCD1 (dh) values (?)", {mark});
        const std::string file = folder.path() + "/" + name + ".bak";
        periodclose::BusinessCloseRequest request{account_name,
                                                  {context.work_date, context.current_user, file, name},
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

// Another client of the account set, with its own login, windows and main
// window, logged in as the fixture's client is.
struct Client {
    session::LoginContext context;
    std::unique_ptr<session::WindowCatalog> catalog;
    std::unique_ptr<MainWindow> main_window;
};

// Clients of one account set each open an archive, the same file or another,
// side by side and at the same instant: each works on its own (its data, its
// menus, the history, a statement, its usage log), none disturbs another's,
// and each comes back to the account set; what nobody uses any more goes.
TEST_P(ArchiveEntriesTest, SeveralClientsOpenArchivesSideBySideAndComeBack) {
    const std::string march = close_period("march", "MARCH");
    const std::string april = close_period("april", "APRIL");
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 3; ++i) {
        auto client = std::make_unique<Client>();
        client->context.server_type = context.server_type;
        client->context.server_name = context.server_name;
        client->context.database_name = account_name;
        client->context.account_connection_string = context.account_connection_string;
        client->context.account_connection = test_server->connect(account_name);
        client->context.current_user = context.current_user;
        client->context.work_date = context.work_date;
        client->context.company_name = context.company_name;
        client->catalog = std::make_unique<session::WindowCatalog>(client->context);
        orvexa::register_program_windows(*client->catalog);
        client->main_window = std::make_unique<MainWindow>(client->context, *client->catalog, settings.get());
        clients.push_back(std::move(client));
    }
    Client& a = *clients[0];
    Client& b = *clients[1];
    Client& c = *clients[2];
    auto documents = [](Client& client) {
        std::vector<std::string> marks;
        for (auto& row : client.context.account_connection->query("select dh from JCD1 order by dh").rows)
            marks.push_back(row[0].text());
        return marks;
    };
    using Marks = std::vector<std::string>;
    // The client works on the archive of `file` as on an account set.
    auto expect_usable = [&](Client& client, const std::string& file, const Marks& marks) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(client.context.archive_open);
        EXPECT_EQ(client.context.archive_file, file);
        EXPECT_EQ(documents(client), marks);
        const auto log = [&] { return *client.context.account_connection->scalar("select count(*) from record").integer(); };
        const std::int64_t before = log();
        EXPECT_TRUE(session::check_right(client.context, "进仓单"));
        EXPECT_EQ(log(), before + 1);
        for (const char* entry : {"JCD", "SPDA", "MYREPORT"}) {
            SCOPED_TRACE(entry);
            messages->clear();
            client.main_window->action(entry)->trigger();
            QCoreApplication::processEvents();
            EXPECT_FALSE(client.catalog->registry().open_names().empty());
            for (const std::string& text : messages->texts()) EXPECT_EQ(text.find("失败"), std::string::npos) << text;
            client.catalog->registry().close_all();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        auto* history =
            dynamic_cast<periodclose::ArchiveHistoryWindow*>(client.catalog->open(periodclose::kArchiveHistoryWindow));
        ASSERT_NE(history, nullptr);
        EXPECT_EQ(history->vsgrid1->row_count(), 2);
        client.catalog->registry().close_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto statement = ledger::statements::refresh_balance_sheet(*client.context.account_connection, {});
        EXPECT_TRUE(statement.refusal.empty()) << statement.refusal;
    };

    // Two clients on the same file, a third on another.
    periodclose::open_archive(a.context, march);
    periodclose::open_archive(b.context, march);
    periodclose::open_archive(c.context, april);
    expect_usable(a, march, {"MARCH"});
    expect_usable(b, march, {"MARCH"});
    expect_usable(c, april, {"APRIL"});

    // An archive takes no change; the others switch on, from and to the
    // file one reads, and it reads on undisturbed.
    EXPECT_THROW(b.context.account_connection->execute("insert into JCD1 (dh) values (?)", {"B"}),
                 db::ReadOnlyRefused);
    periodclose::open_archive(a.context, april);
    periodclose::open_archive(c.context, march);
    expect_usable(a, april, {"APRIL"});
    expect_usable(c, march, {"MARCH"});
    expect_usable(b, march, {"MARCH"});

    // Two at the same instant, one of them onto the file it is on: made anew.
    std::string failures[2];
    auto open_in_thread = [&](Client& client, std::string& failure) {
        return std::thread([&client, &failure, &march] {
            try {
                periodclose::open_archive(client.context, march);
            } catch (const std::exception& e) {
                failure = e.what();
            }
        });
    };
    std::thread first = open_in_thread(a, failures[0]);
    std::thread second = open_in_thread(b, failures[1]);
    first.join();
    second.join();
    EXPECT_EQ(failures[0], "");
    EXPECT_EQ(failures[1], "");
    expect_usable(a, march, {"MARCH"});
    expect_usable(b, march, {"MARCH"});
    expect_usable(c, march, {"MARCH"});

    // Back on the account set by a new login, each of them.
    for (auto& client : clients) {
        shell::PendingLogin login;
        login.server_type = client->context.server_type;
        login.server_name = client->context.server_name;
        login.database_name = account_name;
        login.account_connection_string = client->context.connection_string_for(account_name);
        login.account_connection = test_server->connect(account_name);
        login.work_date = client->context.work_date;
        login.current_user = client->context.current_user;
        login.company_name = client->context.company_name;
        shell::commit_login(client->context, std::move(login));
        EXPECT_FALSE(client->context.archive_open);
        EXPECT_EQ(documents(*client), Marks{});
    }

    // The archives nobody is on go with the next opening: only its own stays.
    auto& server = test_server->server();
    if (GetParam() == "postgresql") {
        // The server has seen the sessions of the archives end.
        const std::string left = "select count(*) from pg_stat_activity where datname like ?";
        for (int i = 0; i < 2000 && *account().scalar(left, {account_name + "_archive_%"}).integer() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    periodclose::open_archive(a.context, april);
    EXPECT_EQ(periodclose::archive_databases(server, account_name),
              std::vector<std::string>{a.context.account_connection->database()});
    expect_usable(a, april, {"APRIL"});
}

INSTANTIATE_TEST_SUITE_P(Engines, ArchiveEntriesTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing

