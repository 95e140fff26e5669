// Opening an archive of a business close from the archive history: the
// row's backup file restored into an archive database of the login's own and
// the login's account connection switched to it until the next login.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <fstream>

#include "periodclose/archive_history.h"
#include "periodclose/windows/archive_history_window.h"
#include "periodclose/windows/archive_history_windows.h"
#include "periodclose/windows/archive_login.h"
#include "platform/db/backup_file.h"
#include "platform/db/postgresql/postgresql_server.h"
#include "documents/trade/windows/trade_family.h"
#include "documents/windows/business_document_window.h"
#include "platform/ui/grid.h"
#include "platform/ui/unsaved_changes.h"
#include "support/windows/window_test.h"

namespace morvantis::periodclose {
namespace {

class ArchiveHistoryTest : public testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        context.server_name = test_server->data_source();
        context.database_name = c().database();
        context.account_connection_string = context.connection_string_for(context.database_name);
        register_archive_history_window(*catalog);
        archive_file = folder.path() + "/close2023.bak";
        // The archive: the account set as the close saved it, with a mark.
        c().execute("insert into fkd (dh) values (?)", {"ARCHIVED"});
        db::write_backup(c(), archive_file);
        c().execute("delete from fkd");
        c().execute("insert into history (FileName, czy) values (?, ?)", {"  " + archive_file + "  ", "系统管理员"});
    }
    void TearDown() override {
        catalog->registry().close_all();
        context.account_connection.reset();
        if (auto* pg = dynamic_cast<db::PgServer*>(&test_server->server()))
            for (const std::string& archive : archive_databases(*pg, context.database_name))
                pg->drop_forcefully(archive);
        WindowTest::TearDown();
    }
    long long archived_rows() {
        return *c().scalar("select count(*) from fkd where dh=?", {"ARCHIVED"}).integer();
    }

    testing::TempFolder folder;
    std::string archive_file;
};

TEST_P(ArchiveHistoryTest, ADoubleClickOpensTheRowsArchiveUntilTheNextLogin) {
    auto* window = dynamic_cast<ArchiveHistoryWindow*>(catalog->open(kArchiveHistoryWindow));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->vsgrid1->row_count(), 1);
    EXPECT_EQ(window->vsgrid1->caption(0).toStdString(), "文件名称");
    EXPECT_TRUE(window->open_current_archive());
    EXPECT_TRUE(context.archive_open);
    EXPECT_EQ(archived_rows(), 1);
    const std::string archive = c().database();
    EXPECT_TRUE(is_archive_database(archive, context.database_name)) << archive;
    EXPECT_EQ(context.account_connection_string, context.connection_string_for(archive));
    EXPECT_TRUE(messages->shown.empty());

    // The archive takes no change.
    EXPECT_THROW(c().execute("delete from fkd"), db::ReadOnlyRefused);

    // Opened again from the archive itself: the archive is made anew.
    open_archive(context, archive_file);
    EXPECT_NE(c().database(), archive);
    EXPECT_EQ(archived_rows(), 1);
}

TEST_P(ArchiveHistoryTest, AFailedSwitchKeepsTheConnection) {
    db::Connection* before = context.account_connection.get();
    EXPECT_ANY_THROW(open_archive(context, folder.path() + "/missing.bak"));
    EXPECT_EQ(context.account_connection.get(), before);
    EXPECT_FALSE(context.archive_open);
    { std::ofstream(folder.path() + "/damaged.bak") << "not a backup"; }
    EXPECT_ANY_THROW(open_archive(context, folder.path() + "/damaged.bak"));
    EXPECT_EQ(context.account_connection.get(), before);
    EXPECT_EQ(archived_rows(), 0);
}

// A switch from one archive to another that fails keeps the archive the
// login is on, and says so.
TEST_P(ArchiveHistoryTest, AFailedSwitchFromAnArchiveKeepsThatArchiveAndSaysSo) {
    open_archive(context, archive_file);
    db::Connection* on = context.account_connection.get();
    { std::ofstream(folder.path() + "/damaged.bak") << "not a backup"; }
    {
        // The archive's history names a damaged file: planted, as the
        // archive itself takes no change of its books.
        db::WorkTableWrites planted(c());
        c().execute("delete from history");
        c().execute("insert into history (FileName) values (?)", {folder.path() + "/damaged.bak"});
    }
    auto* window = dynamic_cast<ArchiveHistoryWindow*>(catalog->open(kArchiveHistoryWindow));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->vsgrid1->row_count(), 1);
    EXPECT_FALSE(window->open_current_archive());
    EXPECT_EQ(context.account_connection.get(), on);
    EXPECT_TRUE(context.archive_open);
    EXPECT_EQ(context.archive_file, archive_file);
    EXPECT_EQ(archived_rows(), 1);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_NE(messages->shown[0].text.find("历史数据打开失败"), std::string::npos) << messages->shown[0].text;
    EXPECT_NE(messages->shown[0].text.find("仍然打开的是历史数据【" + archive_file + "】"), std::string::npos)
        << messages->shown[0].text;
    EXPECT_EQ(window->vsgrid1->row_count(), 1) << "the list reads the connection it kept";

    // A good file from the archive: a new archive database takes it.
    open_archive(context, archive_file);
    EXPECT_EQ(archived_rows(), 1);
    EXPECT_NE(context.account_connection.get(), on);
}

// The windows opened before a switch show the set the login leaves: they
// close first, each with unsaved changes asking as at exit, and one that
// keeps its changes keeps the login where it is.
TEST_P(ArchiveHistoryTest, TheOpenWindowsCloseBeforeTheSwitchAndOneWithUnsavedChangesCanRefuseIt) {
    documents::register_trade_windows(*catalog);
    auto* sale = dynamic_cast<documents::BusinessDocumentWindow*>(catalog->open("frmccd"));
    ASSERT_NE(sale, nullptr);
    messages->answers.push_back(ui::Answer::No);  // a new document, not a line
    sale->add_document_or_line();
    const std::string number = sale->text_of_caption("单号");
    ASSERT_FALSE(number.empty());
    sale->set_field_text(sale->slot_of_caption("部门"), "零售部");
    ASSERT_TRUE(sale->has_unsaved_changes());
    QPointer<QWidget> sale_guard(sale);
    auto* history = dynamic_cast<ArchiveHistoryWindow*>(catalog->open(kArchiveHistoryWindow));
    ASSERT_NE(history, nullptr);
    db::Connection* on = context.account_connection.get();
    const std::string question = std::string("【出仓单】") + ui::kUnsavedChangesQuestion;

    // Cancel keeps the changes: no switch, the window open with them.
    messages->clear();
    messages->answers = {ui::Answer::Ok, ui::Answer::Cancel};
    EXPECT_FALSE(history->open_current_archive());
    EXPECT_TRUE(messages->saw("将打开历史数据，已打开的功能窗口将全部关闭。"));
    EXPECT_TRUE(messages->saw(question)) << ::testing::PrintToString(messages->texts());
    EXPECT_TRUE(messages->saw("有窗口未能关闭，请先关闭所有功能窗口再打开历史数据。"));
    ASSERT_TRUE(sale_guard);
    EXPECT_EQ(catalog->registry().find("frmccd"), sale);
    EXPECT_EQ(sale->text_of_caption("部门"), "零售部");
    EXPECT_FALSE(context.archive_open);
    EXPECT_EQ(context.account_connection.get(), on);
    EXPECT_EQ(archived_rows(), 0);
    EXPECT_EQ(history->vsgrid1->row_count(), 1);

    // No lets them go: the window closes, then the switch is made.
    messages->clear();
    messages->answers = {ui::Answer::Ok, ui::Answer::No};
    EXPECT_TRUE(history->open_current_archive());
    EXPECT_TRUE(messages->saw(question));
    EXPECT_FALSE(sale_guard);
    EXPECT_EQ(catalog->registry().find("frmccd"), nullptr);
    EXPECT_TRUE(context.archive_open);
    EXPECT_EQ(archived_rows(), 1);
}

// Brought forward again, the list shows the rows the history has now (a
// close made meanwhile).
TEST_P(ArchiveHistoryTest, TheListIsReadAgainWhenBroughtForward) {
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    catalog->set_mdi_area(&area);
    catalog->add("frmother", [](session::WindowCatalog&) { return new QWidget; });
    auto* history = dynamic_cast<ArchiveHistoryWindow*>(catalog->open(kArchiveHistoryWindow));
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->vsgrid1->row_count(), 1);
    QWidget* other = catalog->open("frmother");
    area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(other->parentWidget()));
    ASSERT_NE(area.activeSubWindow(), history->parentWidget());
    c().execute("insert into history (FileName, czy) values (?, ?)", {folder.path() + "/close2024.bak", "系统管理员"});
    EXPECT_EQ(catalog->open(kArchiveHistoryWindow), history);
    EXPECT_EQ(history->vsgrid1->row_count(), 2);
    catalog->registry().close_all();
    catalog->set_mdi_area(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Engines, ArchiveHistoryTest, testing::EngineValues(), testing::EngineName);

}  // namespace
}  // namespace morvantis::periodclose
