// The clean-up of what killed restores and ended clients leave behind
// (platform/db/work_databases.h), on both engines: an account set whose
// database name only looks like a loading, set-aside or archive database's
// survives every restore, upload, archive load, backup and close, while what
// the program itself left behind still goes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "admin/partial_backup.h"
#include "admin/restore_backup.h"
#include "admin/temporary_database.h"
#include "periodclose/archive_history.h"
#include "periodclose/whole_database_close.h"
#include "platform/db/backup_file.h"
#include "platform/db/postgresql/postgresql_server.h"
#include "platform/db/work_databases.h"
#include "support/account_set_test.h"
#include "support/test_databases.h"

namespace morvantis::testing {
namespace {

class WorkDatabaseCleanupTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        account = test_server->create_from_template("shop");
        main = test_server->create_from_template("main");
        temporary = test_server->unique_name("temp");
        lock = test_server->unique_name("lock");
        backup = files.path() + "/shop.bak";
        mark_system_started(*test_server->connect(account));
        db::write_backup(*test_server->connect(account), backup);
        // An upload takes a backup of the temporary database.
        db::write_backup(*admin::recreate_temporary_database(server(), temporary), files.path() + "/upload.bak");
    }
    void TearDown() override {
        archive_connection.reset();
        if (auto* pg = dynamic_cast<db::PgServer*>(&server()))
            for (const std::string& name : made_here) pg->drop_forcefully(name);
        EngineTest::TearDown();
    }
    db::Server& server() { return test_server->server(); }

    // An account set as one is made: its database restored from the
    // template and its row in the main database's list.
    void make_account_set(const std::string& database) {
        db::restore_database(server(), database, template_path(), false);
        test_server->connect(main)->execute("insert into ztgl (mc, apppath, datamc, flag) values (?, ?, ?, ?)",
                                            {database, files.path(), database, "0"});
    }

    // A loading or set-aside database as a restore makes it and leaves it
    // when it is killed: marked, under its name's hold, then let go.
    std::string left_by_killed_restore(const std::string& name) {
        auto hold = server().try_hold(name);
        EXPECT_NE(hold, nullptr) << name;
        server().create_work_database(name, {name});
        return name;
    }

    // An archive of the account set that a client opened and left when its
    // program ended.
    std::string left_by_ended_client() {
        auto connection = test_server->connect(account);
        archive_connection = periodclose::restore_new_archive(server(), *connection, account, backup);
        const std::string name = archive_connection->database();
        archive_connection.reset();
        return name;
    }

    TempFolder files;
    std::string account;
    std::string main;
    std::string temporary;
    std::string lock;
    std::string backup;
    std::unique_ptr<db::Connection> archive_connection;
    std::vector<std::string> made_here;
};

TEST_P(WorkDatabaseCleanupTest, AccountSetsNamedLikeWorkDatabasesSurviveEveryCleanUpAndLeftoversStillGo) {
    // Named like each kind: a restore's loading database, a set-aside one,
    // an archive of the account set that the clients below open archives of.
    const std::vector<std::string> look_alikes{test_server->unique_name("shop_rs2023_12"),
                                               test_server->unique_name("shop_old2023_12"),
                                               account + "_archive_2023_12"};
    made_here.push_back(look_alikes.back());
    for (const std::string& name : look_alikes) {
        make_account_set(name);
        test_server->connect(name)->execute("insert into ztgl (mc) values (?)", {"kept " + name});
    }

    struct Case {
        std::string operation;
        std::function<void()> run;
        bool drops_archives;  // only an archive load drops the account set's archives
    };
    int closes = 0;
    const std::vector<Case> cases{
        {"restore", [&] { db::restore_database(server(), account, backup, true); }, false},
        {"upload",
         [&] {
             const auto outcome = admin::upload_backup(server(), files.path() + "/upload.bak", temporary, {}, lock);
             EXPECT_FALSE(outcome.refusal) << *outcome.refusal;
         },
         false},
        {"archive load",
         [&] {
             auto connection = test_server->connect(account);
             archive_connection = periodclose::restore_new_archive(server(), *connection, account, backup);
             made_here.push_back(archive_connection->database());
             periodclose::drop_unused_archives(server(), account);
             archive_connection.reset();
         },
         true},
        {"backup",
         [&] {
             auto connection = test_server->connect(account);
             admin::write_partial_backup(server(), *connection,
                                         {account, files.path() + "/part.bak", {}, temporary, lock});
         },
         false},
        {"whole database close",
         [&] {
             auto connection = test_server->connect(account);
             const auto outcome = periodclose::close_whole_database_period(
                 server(), *connection,
                 {CivilDate{2024, 3, 5}, "系统管理员", files.path() + "/close" + std::to_string(++closes) + ".bak",
                  "三月"},
                 lock);
             EXPECT_FALSE(outcome.refusal) << *outcome.refusal;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        const std::vector<std::string> leftovers{left_by_killed_restore(db::loading_database_name(account)),
                                                 left_by_killed_restore(db::parked_database_name(account))};
        const std::string archive = left_by_ended_client();
        made_here.push_back(archive);

        c.run();

        for (const std::string& name : look_alikes) {
            ASSERT_TRUE(server().exists(name)) << name;
            EXPECT_EQ(*test_server->connect(name)->scalar("select count(*) from ztgl where mc=?", {"kept " + name})
                           .integer(),
                      1)
                << name;
        }
        for (const std::string& name : leftovers) EXPECT_FALSE(server().exists(name)) << name;
        EXPECT_EQ(server().exists(archive), !c.drops_archives) << archive;
        if (server().exists(archive)) server().drop(archive);
    }
}

// The clean-up takes only what is marked as the program's own under the
// name it has: a restore's loading database that became the account set
// is unmarked, an archive is marked under its own name, and so is what a
// restore on the server engine sets aside; a backup of a marked database
// carries no mark into what it restores.
TEST_P(WorkDatabaseCleanupTest, OnlyWhatTheProgramMadeForItsWorkCarriesTheMark) {
    EXPECT_FALSE(server().is_marked_work_database(account));
    db::restore_database(server(), account, backup, true);
    EXPECT_FALSE(server().is_marked_work_database(account));

    const std::string archive = left_by_ended_client();
    made_here.push_back(archive);
    EXPECT_TRUE(server().is_marked_work_database(archive));
    const std::string copy = test_server->unique_name("copy");
    db::write_backup(*test_server->connect(archive), files.path() + "/archive.bak");
    db::restore_database(server(), copy, files.path() + "/archive.bak", false);
    EXPECT_FALSE(server().is_marked_work_database(copy));
    server().drop(archive);
}

INSTANTIATE_TEST_SUITE_P(Engines, WorkDatabaseCleanupTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
