// The backup, restore and data-clearing windows: what they ask, refuse and
// tell, on the embedded engine (each test a server folder of its own, so the
// windows' fixed temporary database and lock are the test's alone).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <filesystem>

#include "admin/windows/backup_window.h"
#include "admin/windows/backup_windows.h"
#include "admin/data_clearing.h"
#include "admin/windows/data_clearing_window.h"
#include "admin/partial_backup.h"
#include "admin/restore_backup.h"
#include "admin/windows/restore_window.h"
#include "admin/server_operation_lock.h"
#include "platform/ui/grid.h"
#include "support/windows/window_test.h"

namespace morvantis::admin {
namespace {

// Gives each test a context that points at its own server and account set, a folder for the backup
// file, and a catalogue in which the windows are registered by name.
class BackupWindowsTest : public testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        context.server_name = test_server->data_source();
        context.database_name = c().database();
        context.account_connection_string = context.connection_string_for(context.database_name);
        file = folder.path() + "/b.bak";
        register_backup_windows(*catalog);
    }
    template <typename W>
    W* open(const char* name) {
        // The cast yields null for a missing window or one of another type. The expectation only
        // records that and goes on, so callers assert the pointer before using it.
        auto* window = dynamic_cast<W*>(catalog->open(name));
        EXPECT_NE(window, nullptr);
        return window;
    }
    long long count(const std::string& sql) { return *c().scalar(sql).integer(); }

    testing::TempFolder folder;
    std::string file;
};

TEST_P(BackupWindowsTest, BackupMarksByCategoryRefusesAsksAndSaves) {
    auto* window = open<BackupWindow>(kBackupWindow);
    ASSERT_TRUE(window);
    ASSERT_GT(window->Combo1->count(), 1);
    // The category starts unmarked, so the first call marks all its rows and leaves 业务处理 alone;
    // the second call takes the marks off again, until no row at all has xuanz 1.
    window->mark_category(QString::fromUtf8("财务管理"));
    EXPECT_EQ(count("select count(*) from backuptable where function_lb='财务管理' and xuanz=0"), 0);
    EXPECT_EQ(count("select count(*) from backuptable where function_lb='业务处理' and xuanz=1"), 0);
    window->mark_category(QString::fromUtf8("财务管理"));
    EXPECT_EQ(count("select count(*) from backuptable where xuanz=1"), 0);

    // A path that ends in a slash names a folder but no file, and is refused before anything is
    // written.
    window->Text1->setText(QString::fromStdString(folder.path() + "/"));
    EXPECT_FALSE(window->back_up());
    EXPECT_TRUE(messages->saw(kBackupNoFileMessage));

    // Marks a single group by its id, so the backup that follows has just fkd to save.
    c().execute("update backuptable set xuanz=1 where gridoption_id='fkd'");
    c().execute("insert into fkd (dh) values ('F1')");
    // The path is typed with blanks around it, while the file is looked for under the trimmed
    // name.
    window->Text1->setText(QString::fromStdString(" " + file + " "));
    EXPECT_TRUE(window->back_up());
    EXPECT_TRUE(messages->saw(kBackupDoneMessage));
    EXPECT_TRUE(std::filesystem::exists(file));

    // An existing file: overwritten only after Yes (the default is No).
    messages->clear();
    // Answers are queued before the call that asks. Text1 still holds the path just saved, so this
    // second run meets an existing file.
    messages->answers.push_back(ui::Answer::No);
    EXPECT_FALSE(window->back_up());
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].default_answer, ui::Answer::No);

    // Another client holds the server: a clear message, nothing written.
    messages->clear();
    // A second connection stands in for the other client. Its lock lives to the end of the test,
    // so the run below cannot get it.
    auto other = db::open_server(test_server->data_source());
    auto lock = try_lock_server_operations(*other);
    ASSERT_TRUE(lock);
    // Yes to the overwrite question, so that the run gets past it and reaches the lock.
    messages->answers.push_back(ui::Answer::Yes);
    EXPECT_FALSE(window->back_up());
    EXPECT_TRUE(messages->saw(kServerOperationBusyMessage));
}

TEST_P(BackupWindowsTest, RestoreNeedsAnUploadAndAsksBeforeTakingAnotherSetsData) {
    auto* window = open<RestoreWindow>(kRestoreWindow);
    ASSERT_TRUE(window);
    // Check2 is ticked and disabled, so the user cannot take it off; the other two are only
    // starting choices.
    EXPECT_TRUE(window->Check2->isChecked());
    EXPECT_FALSE(window->Check2->isEnabled());
    EXPECT_TRUE(window->Option1->isChecked());
    EXPECT_TRUE(window->Check1->isChecked());

    // The order is enforced: a restore without an upload is refused, and so is an upload without a
    // file.
    EXPECT_FALSE(window->restore());
    EXPECT_TRUE(messages->saw(kRestoreNotUploadedMessage));
    EXPECT_FALSE(window->upload());
    EXPECT_TRUE(messages->saw(kRestoreNoFileMessage));

    // A backup of another account set of the server.
    auto other_name = test_server->create_from_template("other");
    auto other = test_server->connect(other_name);
    other->execute("insert into fkd (dh) values ('OTHER')");
    // The backup carries the name of the set it was taken from, which is what lets the restore
    // notice that the data is another set's.
    write_partial_backup(test_server->server(), *other, {other_name, file, {"fkd"}});
    other.reset();

    messages->clear();
    window->Text1->setText(QString::fromStdString(file));
    EXPECT_TRUE(window->upload());
    EXPECT_TRUE(messages->saw(kUploadDoneMessage));
    // One row for the one group in the file.
    EXPECT_EQ(window->vsgrid1->row_count(), 1);

    messages->clear();
    messages->answers.push_back(ui::Answer::No);
    EXPECT_FALSE(window->restore());
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].default_answer, ui::Answer::No);
    // The question has to name the foreign set, so that the user can see whose data would come in.
    EXPECT_NE(messages->shown[0].text.find(other_name), std::string::npos);
    EXPECT_EQ(count("select count(*) from fkd"), 0);

    messages->clear();
    messages->answers.push_back(ui::Answer::Yes);
    // Leaves the starting choice, Option1, for the other mode.
    window->Option2->setChecked(true);
    EXPECT_TRUE(window->restore());
    EXPECT_TRUE(messages->saw(kRestoreDoneMessage));
    // OTHER was written only to the other set, so its presence here shows that the row travelled
    // through the file.
    EXPECT_EQ(count("select count(*) from fkd where dh='OTHER'"), 1);

    // A second upload in the same window replaces the temporary database.
    messages->clear();
    EXPECT_TRUE(window->upload());
}

TEST_P(BackupWindowsTest, ClearingAsksListingTheGroupsDefaultNo) {
    c().execute("insert into fkd (dh) values ('F1')");
    // Two groups are marked, though only fkd has a row from this test; the question must begin
    // with the fixed text and go on to name groups such as 付款单.
    c().execute("update backuptable set xuanz=1 where gridoption_id in ('fkd','skd')");
    auto* window = open<DataClearingWindow>(kDataClearingWindow);
    ASSERT_TRUE(window);
    messages->answers.push_back(ui::Answer::No);
    EXPECT_FALSE(window->clear_data());
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].default_answer, ui::Answer::No);
    EXPECT_EQ(messages->shown[0].text.rfind(kDataClearingQuestion, 0), 0u);
    EXPECT_NE(messages->shown[0].text.find("付款单"), std::string::npos);
    // After No the row is still there; the same call with Yes then removes it, so the answer alone
    // makes the difference.
    EXPECT_EQ(count("select count(*) from fkd"), 1);

    messages->clear();
    messages->answers.push_back(ui::Answer::Yes);
    EXPECT_TRUE(window->clear_data());
    EXPECT_TRUE(messages->saw(kDataClearingDoneMessage));
    EXPECT_EQ(count("select count(*) from fkd"), 0);
}

// While another client holds the server, the restore and the clearing ask
// their questions first, then say so and change nothing.
TEST_P(BackupWindowsTest, RestoreAndClearingSayWhenAnotherClientHoldsTheServer) {
    c().execute("insert into fkd (dh) values ('F1')");
    // The backup is taken while fkd holds only F1. F2 is added later, which is how the end of the
    // test tells restored data from current data.
    write_partial_backup(test_server->server(), c(), {context.database_name, file, {"fkd"}});
    auto* restore = open<RestoreWindow>(kRestoreWindow);
    ASSERT_TRUE(restore);
    restore->Text1->setText(QString::fromStdString(file));
    // Uploaded while the server is still free, since a restore without an upload would stop before
    // its question.
    ASSERT_TRUE(restore->upload());
    c().execute("update backuptable set xuanz=1 where gridoption_id='fkd'");
    c().execute("insert into fkd (dh) values ('F2')");

    auto other = db::open_server(test_server->data_source());
    auto lock = try_lock_server_operations(*other);
    ASSERT_TRUE(lock);
    messages->clear();
    // This refused upload must not spoil the earlier one: the restore at the end succeeds without
    // uploading again.
    EXPECT_FALSE(restore->upload());
    EXPECT_TRUE(messages->saw(kServerOperationBusyMessage));

    messages->clear();
    messages->answers.push_back(ui::Answer::Yes);
    restore->Option2->setChecked(true);
    EXPECT_FALSE(restore->restore());
    // Exactly two messages in this order: the question, answered Yes, then the busy notice. Asking
    // comes before the lock is tried.
    ASSERT_EQ(messages->shown.size(), 2u);
    EXPECT_NE(messages->shown[0].text.find("确定要从帐套"), std::string::npos) << messages->shown[0].text;
    EXPECT_EQ(messages->shown[1].text, kServerOperationBusyMessage);

    auto* clearing = open<DataClearingWindow>(kDataClearingWindow);
    ASSERT_TRUE(clearing);
    messages->clear();
    messages->answers.push_back(ui::Answer::Yes);
    EXPECT_FALSE(clearing->clear_data());
    ASSERT_EQ(messages->shown.size(), 2u);
    EXPECT_EQ(messages->shown[0].text.rfind(kDataClearingQuestion, 0), 0u);
    EXPECT_EQ(messages->shown[1].text, kServerOperationBusyMessage);
    // Both F1 and F2 are still there, so neither the refused restore nor the refused clearing
    // touched the table.
    EXPECT_EQ(count("select count(*) from fkd"), 2);

    // Released: the restore runs.
    lock.reset();
    messages->clear();
    // The restore asks afresh on every call, so it needs a new Yes.
    messages->answers.push_back(ui::Answer::Yes);
    EXPECT_TRUE(restore->restore());
    // Two rows became one: the restore in this mode replaced the table with the backup's F1
    // instead of adding to it, and F2 is gone.
    EXPECT_EQ(count("select count(*) from fkd"), 1);
}

INSTANTIATE_TEST_SUITE_P(Embedded, BackupWindowsTest, ::testing::Values(std::string("sqlite")),
                         testing::EngineName);

}  // namespace
}  // namespace morvantis::admin
