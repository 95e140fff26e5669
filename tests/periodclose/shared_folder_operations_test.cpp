// The operations a program runs on its account set while another program
// uses the same embedded data folder (each a process of its own): a backup,
// an archive opening, a restore of another set, a business close while the
// other program logs in, tries an upload and logs out. After each, every
// commit of both programs stays, every new connection works and the file is
// sound.
#include <gtest/gtest.h>

#include "admin/partial_backup.h"
#include "admin/restore_backup.h"
#include "periodclose/archive_history.h"
#include "periodclose/business_close.h"
#include "periodclose/period_close_test_support.h"
#include "platform/db/backup_file.h"
#include "support/child_process.h"
#include "support/shared_folder_programs.h"

namespace morvantis::testing {
namespace {

// Program Q's upload: arguments data source, backup file, temporary name,
// lock name; ends well when the upload is refused (the lock is held).
const ChildRoutineRegistration uploads("shared folder: upload refused", [](const std::vector<std::string>& a) {
    auto server = db::open_server(a.at(0));
    bool refused = true;
    try {
        refused = admin::upload_backup(*server, a.at(1), a.at(2), {}, a.at(3)).refusal.has_value();
    } catch (const std::exception&) {
        // Refused busy, as the lock is held.
    }
    if (!refused) throw std::runtime_error("the upload was not refused");
});

class SharedFolderOperations : public PeriodCloseBooksTest {
protected:
    void SetUp() override {
        PeriodCloseBooksTest::SetUp();
        books();
        make_shared_rows(c());
        temporary_name = test_server->unique_name("temp");
        lock_name = test_server->unique_name("lock");
        db::write_backup(c(), file("whole.bak"));
    }
    std::string file(const std::string& name) { return folder.path() + "/" + name; }
    const std::string& data_source() { return test_server->data_source(); }

    TempFolder folder;
    std::string temporary_name;
    std::string lock_name;
};

TEST_P(SharedFolderOperations, CommitsOfBothProgramsStayWhateverOperationTheOneRuns) {
    db::Server& server = test_server->server();
    const std::string other = test_server->create_from_template("other");
    const std::vector<std::pair<std::string, std::function<void(db::Connection&)>>> operations{
        {"a backup",
         [&](db::Connection& login) {
             admin::write_partial_backup(server, login,
                                         {account_set, file("part.bak"), {"qmjz_stock"}, temporary_name, lock_name});
         }},
        // As the login switches from one archive to the next: the set's own
        // connection beside it while the new archive is made.
        {"an archive opening",
         [&](db::Connection&) {
             auto own = server.connect(account_set);
             auto archive = periodclose::restore_new_archive(server, *own, account_set, file("whole.bak"));
             own.reset();
             archive.reset();
             periodclose::drop_unused_archives(server, account_set);
         }},
        {"a restore of another set",
         [&](db::Connection&) { db::restore_database(server, other, file("whole.bak"), true); }},
        {"a business close",
         [&](db::Connection& login) {
             bool met = false;
             const periodclose::BusinessCloseRequest request{
                 account_set, {CivilDate{2024, 3, 5}, "系统管理员", file("close.bak"), ""}, temporary_name, lock_name};
             const auto outcome = periodclose::close_business_period(
                 server, login, request, {[&](const std::string&) {
                                              if (met) return;
                                              met = true;
                                              EXPECT_TRUE(other_program_opens_and_closes(data_source(), account_set));
                                              EXPECT_EQ(run_child_routine("shared folder: upload refused",
                                                                          {data_source(), file("whole.bak"),
                                                                           temporary_name, lock_name})
                                                            .exit_code,
                                                        0);
                                          },
                                          {}});
             EXPECT_FALSE(outcome.refusal) << *outcome.refusal;
             EXPECT_TRUE(met);
         }},
    };
    std::int64_t first = 1;
    for (const auto& [operation, second_use] : operations) {
        SCOPED_TRACE(operation);
        expect_commits_of_both_programs_kept(data_source(), account_set, test_server->connect(account_set), first,
                                             second_use);
        first += 10;
    }
    EXPECT_EQ(integrity_of(c()), "ok");
}

// The embedded engine's file locks alone: PostgreSQL has no such files.
INSTANTIATE_TEST_SUITE_P(Embedded, SharedFolderOperations, ::testing::Values(std::string("sqlite")), EngineName);

}  // namespace
}  // namespace morvantis::testing
