// Backup, upload, restore and data clearing through the temporary database,
// on both engines, with the names of the temporary database and the lock of
// each test its own (the servers of a test run are shared).
#include <gtest/gtest.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "admin/data_clearing.h"
#include "admin/partial_backup.h"
#include "admin/restore_backup.h"
#include "admin/server_operation_lock.h"
#include "admin/temporary_database.h"
#include "platform/db/backup_file.h"
#include "support/child_process.h"
#include "support/test_databases.h"

namespace morvantis::admin {
namespace {

using testing::TempFolder;
using testing::TestServer;

// These tests drive the partial backup, its upload, the restore and the clearing of marked groups
// through their public functions, against a real account set on the engine under test. A test
// fills the registers `fkd` and `skd`, writes a backup file, uploads it into the temporary
// database, changes the account set and restores from that database, comparing rows as text that
// includes their IDs. The order matters: a restore reads what the last upload left in the
// temporary database, not the file. The failure tests check that a refused, failed or killed step
// leaves the account set and the uploaded backup as they were. The fixture runs per engine, and a
// separate test at the end carries one backup between both engines.
class BackupRestoreTest : public testing::EngineTest {
protected:
    // The base class runs first because it provides `test_server`. Only the account set is created
    // here: `file` is just a path and `temporary_name` just a name, so a test starts with no
    // backup written and nothing uploaded.
    void SetUp() override {
        EngineTest::SetUp();
        account_name = test_server->create_from_template("acct");
        account = test_server->connect(account_name);
        temporary_name = test_server->unique_name("temp");
        lock_name = test_server->unique_name("lock");
        file = folder.path() + "/backup.bak";
    }
    // The connection is closed before the base class tears down. Left to the destructor it would
    // still be open then, and PostgreSQL does not drop a database that has a connection.
    void TearDown() override {
        account.reset();
        EngineTest::TearDown();
    }

    // The database numbers the row, and the other values follow from the arguments: ("F2", "2") as
    // the first row of an emptied table reads back from rows_of as "1|F2|2.00|PF2|1|".
    void add_payment(const std::string& dh, const std::string& je) {
        account->execute("insert into fkd (dh, je, pzh, pzjz) values (?, ?, ?, ?)", {dh, db::Value(Decimal::from(je)), "P" + dh, 1});
    }
    // A plain update: a group without a row in `backuptable` stays unmarked and no error tells of
    // it.
    void mark(const std::string& group, bool on = true) {
        account->execute("update backuptable set xuanz=? where gridoption_id=?", {on ? 1 : 0, group});
    }
    // Every row of the table as text, in ID order, ID first.
    std::vector<std::string> rows_of(db::Connection& c, const std::string& table) {
        std::vector<std::string> rows;
        // The table name is joined into the statement because a name cannot be a bound parameter.
        // Amounts are written with two decimals so that both engines give the same text, which
        // also means a null amount reads as 0.00.
        for (auto& row : c.query("select ID, dh, je, pzh, pzjz from " + table + " order by ID").rows)
            rows.push_back(row[0].text() + "|" + row[1].text() + "|" + row[2].decimal_or_zero().fixed(2) + "|" +
                           row[3].text() + "|" + row[4].text() + "|");
        return rows;
    }
    // The backup works through the same temporary database that upload fills, so a test writes its
    // backups before the upload whose result it checks.
    long long backup(const std::vector<std::string>& groups) {
        return write_partial_backup(test_server->server(), *account,
                                    {account_name, file, groups, temporary_name, lock_name});
    }
    // Failure has two forms: a file name or content that is turned down comes back in `refusal`,
    // while a missing or damaged file throws. A test that ignores the outcome would not notice a
    // refusal.
    UploadOutcome upload(const std::string& from) {
        return upload_backup(test_server->server(), from, temporary_name, {}, lock_name);
    }
    // The options are positional: the first restores the table structure too, the second
    // overwrites instead of appending. The result lists the groups restored. An upload must have
    // come first.
    std::vector<std::string> restore(db::Connection& to, const RestoreOptions& options,
                                     const RestoreProgressFn& progress = {}) {
        return restore_backup_groups(test_server->server(), to, options, temporary_name, progress, lock_name);
    }
    // The groups are taken from the argument, not from the marks in `backuptable`; a caller that
    // wants the marked ones passes marked_backup_groups.
    void clear(const std::vector<std::string>& groups) {
        clear_table_groups(test_server->server(), *account, groups, {}, lock_name);
    }

    TempFolder folder;
    std::string account_name;
    std::string temporary_name;
    std::string lock_name;
    std::string file;
    std::unique_ptr<db::Connection> account;
};

TEST_P(BackupRestoreTest, BackupHoldsTheGroupsMetadataAndSourceAndRestoresInBothModes) {
    add_payment("F1", "10.50");
    add_payment("F2", "20.25");
    account->execute("delete from fkd where dh=?", {"F1"});  // IDs with a gap: 2 alone
    add_payment("F3", "30.00");
    account->execute("insert into skd (dh, je) values (?, ?)", {"S1", db::Value(Decimal::from("5"))});
    // What is saved here is "2|F2|20.25|PF2|1|" and "3|F3|30.00|PF3|1|". As the IDs do not start
    // at 1, a restore that numbered the rows anew could not match it.
    const auto saved = rows_of(*account, "fkd");

    EXPECT_GT(backup({"fkd"}), 0);
    auto tables = db::read_backup(file);
    // The result points into `tables`, so it holds only as long as that vector is left alone.
    auto find = [&](const std::string& name) -> const db::BackupTable* {
        for (auto& t : tables)
            if (t.definition.name == name) return &t;
        return nullptr;
    };
    ASSERT_NE(find("fkd"), nullptr);
    EXPECT_EQ(find("fkd")->rows.size(), 2u);
    EXPECT_EQ(find("skd"), nullptr);  // not asked for
    ASSERT_NE(find("backupsource"), nullptr);
    ASSERT_NE(find("gridoption"), nullptr);
    // The catalogue is saved whole, although only one group was asked for.
    EXPECT_EQ(find("gridoption")->rows.size(),
              static_cast<std::size_t>(*account->scalar("select count(*) from gridoption").integer()));

    // The account set changes after the backup.
    account->execute("delete from fkd where dh=?", {"F2"});
    // The account set now has F3 and F4 where the backup has F2 and F3, so an overwriting restore
    // must both bring a row back and remove one.
    add_payment("F4", "1");

    auto& server = test_server->server();
    auto uploaded = upload(file);
    ASSERT_FALSE(uploaded.refusal);
    EXPECT_EQ(uploaded.source.account_set, account_name);
    EXPECT_EQ(uploaded.source.file, file);
    // The source is looked up again in the temporary database, which shows that the upload stored
    // it there and did not merely return it.
    EXPECT_EQ(find_restore_source(server, temporary_name).source.account_set, account_name);

    // Overwriting, with the structure: exactly the backup's rows, IDs kept.
    EXPECT_EQ(restore(*account, {true, true}), std::vector<std::string>{"fkd"});
    EXPECT_EQ(rows_of(*account, "fkd"), saved);
    // `skd` is not in the backup, so even an overwriting restore has to leave its row alone.
    EXPECT_EQ(*account->scalar("select count(*) from skd").integer(), 1);

    // Appending without the structure: the backup's rows after those there,
    // numbered anew.
    account->execute("delete from fkd");
    add_payment("F9", "9");
    restore(*account, {false, false});
    auto appended = rows_of(*account, "fkd");
    ASSERT_EQ(appended.size(), 3u);
    // F9 is searched for by its number because its ID depends on where the engine's numbering
    // stands.
    EXPECT_NE(appended[0].find("|F9|"), std::string::npos);
    // The cut keeps the first separator: "2|F2|20.25|PF2|1|" becomes "|F2|20.25|PF2|1|".
    auto without_id = [](const std::string& row) { return row.substr(row.find('|')); };
    EXPECT_EQ(without_id(appended[1]), without_id(saved[0]));
    EXPECT_EQ(without_id(appended[2]), without_id(saved[1]));
    // The rest of the row was just found equal, so a difference here can only be the ID.
    EXPECT_NE(appended[1], saved[0]);

    // Overwriting without the structure: the old rows go.
    restore(*account, {false, true});
    // The comparison includes the IDs: overwriting keeps those of the backup even when the
    // structure is not restored.
    EXPECT_EQ(rows_of(*account, "fkd"), saved);
}

TEST_P(BackupRestoreTest, NoGroupMarkedStillSavesTheCatalogueAndAnUnknownGroupAddsNothing) {
    EXPECT_GT(backup({"nosuchgroup"}), 0);
    auto uploaded = upload(file);
    ASSERT_FALSE(uploaded.refusal);
    auto temporary = test_server->server().connect(temporary_name);
    EXPECT_EQ(marked_backup_groups(*temporary), std::vector<std::string>{});
    // The rows of `backuptable` are all copied; leaving a group out of the backup clears its mark
    // and does not drop its row.
    EXPECT_EQ(*temporary->scalar("select count(*) from backuptable").integer(),
              *account->scalar("select count(*) from backuptable").integer());
}

TEST_P(BackupRestoreTest, TheCopyMarksWhatTheBackupHoldsNotTheAccountSetsMarks) {
    // The mark and the group backed up differ on purpose, so the copy's mark can only come from
    // the list of groups given to the backup.
    mark("skd");
    backup({"fkd"});
    upload(file);
    auto temporary = test_server->server().connect(temporary_name);
    EXPECT_EQ(marked_backup_groups(*temporary), std::vector<std::string>{"fkd"});
    // The backup must not write its own selection back into the account set.
    EXPECT_EQ(marked_backup_groups(*account), std::vector<std::string>{"skd"});
}

TEST_P(BackupRestoreTest, FileNameRefusals) {
    std::filesystem::create_directories(folder.path() + "/sub");
    { std::ofstream(folder.path() + "/old.bak") << "x"; }
    // The blanks around the stored name are deliberate: the check has to match it with
    // "closed.bak" all the same, also when the path is typed by way of "sub/..".
    account->execute("insert into history (FileName) values (?)", {"  " + folder.path() + "/closed.bak "});
    struct Case {
        std::string file;
        // Empty when the name is accepted; an existing file is accepted too and only reported
        // through `overwrites_existing`.
        std::optional<std::string> refusal;
        bool overwrites;
    } cases[] = {
        {"", kBackupNoFileMessage, false},
        {"   ", kBackupNoFileMessage, false},
        {folder.path() + "/sub/", kBackupNoFileMessage, false},
        {folder.path() + "/sub", kBackupNoFileMessage, false},
        {folder.path() + "/closed.bak", kBackupFileInHistoryMessage, false},
        {folder.path() + "/sub/../closed.bak", kBackupFileInHistoryMessage, false},
        {folder.path() + "/old.bak", std::nullopt, true},
        {" " + folder.path() + "/new.bak ", std::nullopt, false},
    };
    for (auto& c : cases) {
        auto check = check_backup_file(*account, c.file);
        EXPECT_EQ(check.refusal, c.refusal) << c.file;
        EXPECT_EQ(check.overwrites_existing, c.overwrites) << c.file;
    }
    // The backup itself refuses too, before the temporary database is made.
    EXPECT_THROW(write_partial_backup(test_server->server(), *account,
                                      {account_name, folder.path() + "/closed.bak", {}, temporary_name, lock_name}),
                 std::runtime_error);
    EXPECT_FALSE(test_server->server().exists(temporary_name));
}

TEST_P(BackupRestoreTest, UploadTestsItsFileBeforeItDropsTheTemporaryDatabase) {
    auto& server = test_server->server();
    // Nothing has been uploaded under this name yet, which is reported as a refusal and not as an
    // exception.
    EXPECT_EQ(find_restore_source(server, temporary_name).refusal, std::string(kRestoreNotUploadedMessage));
    EXPECT_EQ(upload("  ").refusal, std::string(kRestoreNoFileMessage));

    add_payment("F1", "1");
    backup({"fkd"});
    ASSERT_FALSE(upload(file).refusal);

    // A missing file, a damaged one and a backup of something else leave the
    // uploaded backup as it was.
    { std::ofstream(folder.path() + "/damaged.bak") << "MORVANTIS BACKUP 2\nTABLE x\nROW"; }
    EXPECT_ANY_THROW(upload(folder.path() + "/missing.bak"));
    EXPECT_ANY_THROW(upload(folder.path() + "/damaged.bak"));
    // This file is well formed but holds `fkd` alone, without the tables that describe a partial
    // backup, so it is refused by message where the damaged one throws.
    db::write_backup(*account, folder.path() + "/plain.bak", {"fkd"});
    EXPECT_EQ(upload(folder.path() + "/plain.bak").refusal,
              std::string(kRestoreNotBackupMessage));
    auto found = find_restore_source(server, temporary_name);
    ASSERT_FALSE(found.refusal);
    EXPECT_EQ(found.source.file, file);
}

// An upload goes into a database of its own and replaces the temporary
// database only when it is whole: a file damaged in one value (refused
// while it is checked) and one whose rows break a unique index (refused
// while it loads) both leave the backup uploaded before.
TEST_P(BackupRestoreTest, AFailedUploadKeepsTheBackupUploadedBefore) {
    auto& server = test_server->server();
    add_payment("F1", "12.50");
    backup({"fkd"});
    ASSERT_FALSE(upload(file).refusal);

    std::string text;
    {
        std::ifstream in(file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const auto amount = text.find("\t12.50\t");
    ASSERT_NE(amount, std::string::npos);
    // The seven characters are the two tabs and "12.50". The replacement is as long and only turns
    // the last zero into a letter O, so the layout of the file stays intact and just the value is
    // bad.
    text.replace(amount, 7, "\t12.5O\t");
    const std::string damaged = folder.path() + "/damaged.bak";
    { std::ofstream(damaged, std::ios::binary) << text; }
    // The exception is caught by hand because its text is checked as well: it must name the table
    // and the bad value.
    try {
        upload(damaged);
        FAIL() << "uploaded";
    } catch (const db::DbError& e) {
        EXPECT_NE(std::string(e.what()).find("fkd"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("12.5O"), std::string::npos) << e.what();
    }

    // A backup written by hand with the tables that make it acceptable as a partial backup. Its
    // two equal rows are readable one by one and clash only when the unique index of `t_unique` is
    // enforced.
    const std::string twice = folder.path() + "/twice.bak";
    {
        std::ofstream(twice, std::ios::binary)
            << "MORVANTIS BACKUP 2\nTABLE backuptable\nCOLUMN xuanz integer\nTABLE gridoption\nCOLUMN xh integer\n"
               "TABLE backupsource\nCOLUMN account_set varchar(128)\nCOLUMN file_name varchar(255)\nROW other\tx\n"
               "TABLE t_unique\nCOLUMN dh varchar(20)\nINDEX ix_t_unique_dh dh UNIQUE\nROW A\nROW A\nEND\n";
    }
    EXPECT_THROW(upload(twice), db::DbError);

    auto found = find_restore_source(server, temporary_name);
    ASSERT_FALSE(found.refusal);
    EXPECT_EQ(found.source.file, file);
    auto temporary = server.connect(temporary_name);
    EXPECT_EQ(rows_of(*temporary, "fkd").size(), 1u);
    // Nothing of the failed upload may be left in the temporary database, not even an empty table.
    EXPECT_FALSE(temporary->has_table("t_unique"));
}

TEST_P(BackupRestoreTest, AFailedRestoreChangesNothing) {
    add_payment("F1", "1");
    backup({"fkd", "skd"});
    upload(file);
    auto temporary = test_server->server().connect(temporary_name);
    // The second group cannot be copied: its table is gone from the backup.
    temporary->execute("drop table skd");
    // With `fkd` emptied, a first group that stayed restored would show as a count of 1, and S9
    // would be missing if the overwriting of `skd` had stuck.
    account->execute("delete from fkd");
    account->execute("insert into skd (dh) values (?)", {"S9"});
    EXPECT_ANY_THROW(restore(*account, {false, true}));
    EXPECT_EQ(*account->scalar("select count(*) from fkd").integer(), 0);
    EXPECT_EQ(*account->scalar("select count(*) from skd").integer(), 1);
}

// A restore in a process of its own that kills itself after its first
// group: arguments data source, temporary database, account set, lock.
const testing::ChildRoutineRegistration restore_killed_between_its_groups(
    "restore killed between its groups", [](const std::vector<std::string>& a) {
        // The child opens its own server and connection from the names it is given; at() makes a
        // missing argument an exception.
        auto server = db::open_server(a.at(0));
        auto link = server->connect(a.at(2));
        restore_backup_groups(
            *server, *link, {true, true}, a.at(1),
            [](int done, const std::vector<std::string>& groups) {
                // SIGKILL cannot be caught, so no destructor or rollback of the process runs and
                // the undoing is left to the engine. If the restore does not report two groups,
                // the child ends normally and the parent's check of the signal fails.
                if (done == 1 && groups.size() == 2) std::raise(SIGKILL);
            },
            a.at(3));
    });

// The process killed between the restore's groups: the engine undoes the
// open transaction, so the first group's tables, already re-created and
// refilled, are as they were too.
TEST_P(BackupRestoreTest, AKilledRestoreLeavesTheAccountSetAsItWas) {
    add_payment("F1", "1");
    add_payment("F2", "2");
    account->execute("insert into skd (dh, je) values (?, ?)", {"S1", db::Value(Decimal::from("5"))});
    backup({"fkd", "skd"});
    upload(file);
    account->execute("delete from fkd where dh=?", {"F1"});
    add_payment("F3", "3");
    account->execute("delete from skd");
    // The account set now holds F2 and F3 and the backup F1 and F2, so a first group that survived
    // the kill would change these rows.
    const auto fkd_before = rows_of(*account, "fkd");
    const auto columns_before = account->table_def("fkd")->columns.size();

    const testing::ChildEnd end = testing::run_child_routine(
        "restore killed between its groups", {test_server->data_source(), temporary_name, account_name, lock_name});
    ASSERT_FALSE(end.timed_out) << "the restore neither reached its second group nor ended";
    // Without this the checks below would prove nothing, since a child that failed early also
    // leaves the account set unchanged.
    ASSERT_EQ(end.signal, SIGKILL) << "the restore ended before it was killed";

    // The state is read over a new connection, so nothing held by the one opened before the kill
    // enters the comparison.
    auto reopened = test_server->connect(account_name);
    EXPECT_EQ(rows_of(*reopened, "fkd"), fkd_before);
    EXPECT_EQ(*reopened->scalar("select count(*) from skd").integer(), 0);
    EXPECT_EQ(reopened->table_def("fkd")->columns.size(), columns_before);
    // And a restore run again afterwards completes: the killed one's lock
    // ended with it.
    EXPECT_EQ(restore(*reopened, {true, true}).size(), 2u);
    // F1 and F2 are back and F3 is gone, as the backup had it.
    EXPECT_EQ(rows_of(*reopened, "fkd").size(), 2u);
    EXPECT_EQ(*reopened->scalar("select count(*) from skd").integer(), 1);
}

TEST_P(BackupRestoreTest, ClearingEmptiesTheMarkedGroupsAndNothingElse) {
    add_payment("F1", "1");
    account->execute("insert into skd (dh) values (?)", {"S1"});
    const auto gridoption_rows = *account->scalar("select count(*) from gridoption").integer();
    mark("fkd");
    EXPECT_EQ(marked_backup_functions(*account), std::vector<std::string>{"付款单"});
    // This is the path from the marks to the clearing: the groups are read from `backuptable` and
    // handed over as a list.
    clear(marked_backup_groups(*account));
    EXPECT_EQ(*account->scalar("select count(*) from fkd").integer(), 0);
    EXPECT_EQ(*account->scalar("select count(*) from skd").integer(), 1);
    EXPECT_EQ(*account->scalar("select count(*) from gridoption").integer(), gridoption_rows);
    // Every column the registers keep is still there, and IDs start again.
    add_payment("F2", "2");
    // The ID is 1 although F1 had used it before the clearing.
    EXPECT_EQ(rows_of(*account, "fkd"), std::vector<std::string>{"1|F2|2.00|PF2|1|"});
    // No group marked: nothing changes.
    clear({});
    EXPECT_EQ(*account->scalar("select count(*) from fkd").integer(), 1);
}

// Each service takes the server's operation lock itself, whoever calls it
// (a batch job, not a window): while another client holds it, each is
// refused before it touches the file, the temporary database or the
// account set.
TEST_P(BackupRestoreTest, EachServiceIsRefusedWhileAnotherClientHoldsTheLock) {
    auto& server = test_server->server();
    add_payment("F1", "1");
    backup({"fkd"});
    add_payment("F2", "2");
    // The second file holds F1 and F2 and the first only F1. Uploading the first leaves the second
    // as a different backup, whose upload would show in the source's file name.
    const std::string second = folder.path() + "/second.bak";
    write_partial_backup(server, *account, {account_name, second, {"fkd"}, temporary_name, lock_name});
    ASSERT_FALSE(upload(file).refusal);
    // The account set has two rows and the uploaded backup one, so a restore that slipped past the
    // lock would be seen.
    const auto fkd = rows_of(*account, "fkd");
    ASSERT_EQ(fkd.size(), 2u);

    // The lock is taken through a server object of its own, which stands for another client.
    auto other = db::open_server(test_server->data_source());
    auto held = try_lock_server_operations(*other, lock_name);
    ASSERT_TRUE(held);
    const std::string third = folder.path() + "/third.bak";
    EXPECT_THROW(write_partial_backup(server, *account, {account_name, third, {"fkd"}, temporary_name, lock_name}),
                 ServerOperationBusy);
    EXPECT_FALSE(std::filesystem::exists(third));
    EXPECT_THROW(upload(second), ServerOperationBusy);
    EXPECT_EQ(find_restore_source(server, temporary_name).source.file, file);
    EXPECT_THROW(restore(*account, {true, true}), ServerOperationBusy);
    try {
        clear({"fkd"});
        ADD_FAILURE() << "cleared";
    } catch (const ServerOperationBusy& busy) {
        EXPECT_STREQ(busy.what(), kServerOperationBusyMessage);
    }
    EXPECT_EQ(rows_of(*account, "fkd"), fkd);

    // Dropping the handle releases the lock. The same restore then succeeds, which shows that the
    // lock alone had stopped it.
    held.reset();
    EXPECT_EQ(restore(*account, {true, true}), std::vector<std::string>{"fkd"});
    EXPECT_EQ(rows_of(*account, "fkd").size(), 1u);
}

TEST_P(BackupRestoreTest, OneOperationAtATimePerServer) {
    // This local name hides the fixture's member, so the test locks a name nothing else in it
    // uses.
    const std::string lock_name = test_server->unique_name("lock");
    auto first = try_lock_server_operations(test_server->server(), lock_name);
    ASSERT_TRUE(first);
    // Another client of the same server.
    auto other = db::open_server(test_server->data_source());
    // The attempt returns an empty handle at once instead of waiting for the first holder.
    EXPECT_FALSE(try_lock_server_operations(*other, lock_name));
    first.reset();
    EXPECT_TRUE(try_lock_server_operations(*other, lock_name));
}

INSTANTIATE_TEST_SUITE_P(Engines, BackupRestoreTest, testing::EngineValues(), testing::EngineName);

// A backup taken on the embedded engine restores on the server engine with
// the same rows and IDs, and back.
TEST(BackupAcrossEnginesTest, EmbeddedToServerAndBack) {
    if (!testing::postgresql_configured()) GTEST_SKIP() << "MORVANTIS_TEST_PG_URI not set";
    // Both engines are needed at the same time, so the test makes its own servers instead of using
    // the fixture, which runs on one engine at a time.
    TestServer embedded("sqlite");
    TestServer server("postgresql");
    TempFolder folder;
    const std::string there = folder.path() + "/there.bak";
    const std::string back = folder.path() + "/back.bak";

    auto source_name = embedded.create_from_template("src");
    auto source = embedded.connect(source_name);
    source->execute("insert into fkd (dh, je, pzh) values (?, ?, ?)", {"F1", db::Value(Decimal::from("12.34")), "P1"});
    source->execute("insert into fkd (dh, je, pzh) values (?, ?, ?)", {"F2", db::Value(Decimal::from("0.01")), "P2"});
    // Only "2|F2|0.01|P2" remains. The lone ID 2 must survive both trips, and a restore that
    // renumbered would give 1.
    source->execute("delete from fkd where dh=?", {"F1"});
    auto read = [](db::Connection& c) {
        std::vector<std::string> rows;
        for (auto& row : c.query("select ID, dh, je, pzh from fkd order by ID").rows)
            rows.push_back(row[0].text() + "|" + row[1].text() + "|" + row[2].decimal_or_zero().fixed(2) + "|" +
                               row[3].text());
        return rows;
    };
    const auto expected = read(*source);

    const auto pg_temp = server.unique_name("temp");
    const auto pg_lock = server.unique_name("lock");
    // No lock name is passed for the embedded server here, so the default one applies.
    write_partial_backup(embedded.server(), *source, {source_name, there, {"fkd"}, embedded.unique_name("temp")});
    auto target_name = server.create_from_template("dst");
    auto target = server.connect(target_name);
    ASSERT_FALSE(upload_backup(server.server(), there, pg_temp, {}, pg_lock).refusal);
    restore_backup_groups(server.server(), *target, {true, true}, pg_temp, {}, pg_lock);
    EXPECT_EQ(read(*target), expected);

    write_partial_backup(server.server(), *target, {target_name, back, {"fkd"}, pg_temp, pg_lock});
    auto again_name = embedded.create_from_template("again");
    auto again = embedded.connect(again_name);
    const auto embedded_temp = embedded.unique_name("temp2");
    ASSERT_FALSE(upload_backup(embedded.server(), back, embedded_temp).refusal);
    restore_backup_groups(embedded.server(), *again, {true, true}, embedded_temp);
    // The comparison is with the rows of the first account set, so a loss on either trip is
    // caught.
    EXPECT_EQ(read(*again), expected);
}

}  // namespace
}  // namespace morvantis::admin
