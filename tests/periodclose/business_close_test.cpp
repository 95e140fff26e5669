// The business period close and the whole-database close: the backup first,
// then the roll-over; each refusal before anything is written; a failure in
// the backup changing nothing; the backup restoring the marked groups with
// identical rows.
#include "periodclose/business_close.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "admin/partial_backup.h"
#include "admin/server_operation_lock.h"
#include "periodclose/period_close_test_support.h"
#include "periodclose/whole_database_close.h"
#include "platform/db/backup_file.h"
#include "platform/db/work_databases.h"
#include "support/failing_connection.h"

namespace morvantis::testing {
namespace {

using periodclose::ArchiveEntry;

// Each test calls books() first, runs one or both closes through request() and close_whole(), and
// then looks at what the account set holds. A close that succeeds is checked by restoring its
// backup under a new name and comparing rows as text; one that is refused or fails is checked by
// comparing snapshot() before and after. Refusals come back in the outcome, while a failing
// connection shows as an exception. The temporary and lock names are drawn anew in SetUp, so a
// lock held by one test does not make another's close busy.
class BusinessCloseTest : public PeriodCloseBooksTest {
protected:
    std::string file(const std::string& name) { return folder.path() + "/" + name; }
    ArchiveEntry entry(const std::string& path) { return ArchiveEntry{CivilDate{2024, 3, 5}, "系统管理员", path, "三月"}; }
    periodclose::BusinessCloseRequest request(const std::string& path) {
        return {account_set, entry(path), temporary_name, lock_name};
    }
    periodclose::WholeDatabaseCloseOutcome close_whole(const std::string& path) {
        return periodclose::close_whole_database_period(test_server->server(), c(), entry(path), lock_name);
    }
    void SetUp() override {
        PeriodCloseBooksTest::SetUp();
        temporary_name = test_server->unique_name("temp");
        lock_name = test_server->unique_name("lock");
    }

    // The rows of a table on a connection, as text, in `ID` order.
    static std::vector<std::string> rows_of(db::Connection& c, const std::string& table) {
        std::vector<std::string> out;
        for (const db::Row& row : c.query("select * from " + table + " order by ID").rows) {
            std::string line;
            // Null is written as NULL to tell it from empty text, and numbers get six decimals so
            // that the same amount reads alike from both databases. The bar keeps neighbouring
            // values apart: 1, null and "a" become "1.000000|NULL|a|".
            for (const db::Value& v : row)
                line += (v.is_null() ? std::string("NULL") : v.is_number() ? v.decimal()->fixed(6) : v.text()) + "|";
            out.push_back(line);
        }
        return out;
    }

    TempFolder folder;
    std::string temporary_name;
    std::string lock_name;
};

TEST_P(BusinessCloseTest, BacksUpTheMarkedGroupsThenRollsOverAndTheBackupRestoresThemRowForRow) {
    books();
    // Read before the close, which empties the document tables.
    std::map<std::string, std::vector<std::string>> marked;
    for (const char* table : {"JCD1", "CCD1", "spda"}) marked[table] = rows_of(c(), table);
    std::vector<std::string> statuses;
    // The path goes in with a space on either side. The history and the restore below use it
    // without them, so the close has to trim it.
    const auto outcome = periodclose::close_business_period(
        test_server->server(), c(), request(" " + file("march.bak") + " "),
        {[&](const std::string& s) { statuses.push_back(s); }, {}});
    ASSERT_FALSE(outcome.refusal) << *outcome.refusal;
    EXPECT_GT(outcome.rows_saved, 0);
    EXPECT_FALSE(statuses.empty());

    // Rolled and cleared.
    for (const std::string& table : document_tables()) EXPECT_EQ(count(table), 0) << table;
    EXPECT_EQ(c().scalar("select FileName from history").text(), file("march.bak"));

    // The backup, restored into a new account set, holds the marked groups as they were.
    const std::string restored = test_server->unique_name("restored");
    db::restore_database(test_server->server(), restored, file("march.bak"), false);
    auto copy = test_server->connect(restored);
    for (const auto& [table, rows] : marked) EXPECT_EQ(rows_of(*copy, table), rows) << table;
    EXPECT_FALSE(copy->table_def("fkd")) << "an unmarked group is not in the backup";
}

TEST_P(BusinessCloseTest, RefusesBeforeWritingAnything) {
    books();
    // This name is refused for its history row alone, as no such file is made here. The row goes
    // in before the snapshot, so it belongs to the expected state.
    c().execute("insert into history (FileName) values (?)", {file("old.bak")});
    const auto before = snapshot();
    struct Case {
        std::string path;
        std::string message;
    };
    // The cases are no path at all, a folder without a file name, and a name the history already
    // holds. Both closes must give the same message for each.
    for (const Case& k : {Case{"", admin::kBackupNoFileMessage}, Case{folder.path() + "/", admin::kBackupNoFileMessage},
                          Case{file("old.bak"), admin::kBackupFileInHistoryMessage}}) {
        const auto outcome = periodclose::close_business_period(test_server->server(), c(), request(k.path));
        // A close that wrongly went through has no refusal, and the comparison then shows "closed"
        // instead of reading an empty optional.
        EXPECT_EQ(outcome.refusal.value_or("closed"), k.message) << k.path;
        const auto whole = close_whole(k.path);
        EXPECT_EQ(whole.refusal.value_or("closed"), k.message) << k.path;
        EXPECT_EQ(snapshot(), before) << k.path;
    }
    // Takes the lock under the name that request() passes and keeps it in this variable to the end
    // of the test, so the close below finds it taken.
    auto held = admin::try_lock_server_operations(test_server->server(), lock_name);
    ASSERT_TRUE(held);
    const auto busy = periodclose::close_business_period(test_server->server(), c(), request(file("busy.bak")));
    EXPECT_EQ(busy.refusal.value_or("closed"), admin::kServerOperationBusyMessage);
    EXPECT_EQ(snapshot(), before);
    // The lock has to be tried before the backup starts, or a busy close would leave a file
    // behind.
    EXPECT_FALSE(std::filesystem::exists(file("busy.bak")));
}

TEST_P(BusinessCloseTest, AFailingBackupChangesNothing) {
    books();
    const auto before = snapshot();
    // The close gets a second connection to the same account set, wrapped so that it can be made
    // to fail, and c() is left out of it.
    FailingConnection failing(test_server->connect(account_set));
    failing.fails_from = "JCD1";
    EXPECT_ANY_THROW(periodclose::close_business_period(test_server->server(), failing, request(file("broken.bak"))));
    EXPECT_EQ(snapshot(), before);
}

TEST_P(BusinessCloseTest, TheWholeDatabaseCloseBacksUpTheAccountSetAndPacksTheFile) {
    books();
    const auto jcd1 = rows_of(c(), "JCD1");
    // What killed restores left goes with the close.
    auto& server = test_server->server();
    const std::string stem = test_server->unique_name("acct");
    const std::string loading = db::loading_database_name(stem);
    const std::string parked = db::parked_database_name(stem);
    {
        // Marked and made under their names' holds, as a restore makes them, so that
        // other tests' restores on this server leave them alone until then.
        std::vector<std::unique_ptr<db::NameHold>> making;
        // Each hold is taken before its database is made and kept in the vector until the block
        // ends. After that the databases remain with nobody holding their names, as when a restore
        // was killed, and the close below must drop them.
        for (const std::string& name : {loading, parked}) {
            making.push_back(server.try_hold(name));
            ASSERT_NE(making.back(), nullptr) << name;
            server.create_work_database(name, {name});
        }
    }
    const auto outcome = close_whole(file("whole"));
    ASSERT_FALSE(outcome.refusal) << *outcome.refusal;
    EXPECT_FALSE(server.exists(loading));
    EXPECT_FALSE(server.exists(parked));
    // The path was given without an extension: "whole" is packed as whole.zip, yet the restore
    // below is still given "whole".
    EXPECT_TRUE(std::filesystem::exists(file("whole.zip")));
    EXPECT_EQ(count("JCD1"), 0);
    // This single history row is what makes the second close under the same name a refusal at the
    // end.
    EXPECT_EQ(count("history"), 1);
    const std::string restored = test_server->unique_name("whole");
    db::restore_database(test_server->server(), restored, file("whole"), false);
    auto copy = test_server->connect(restored);
    EXPECT_EQ(rows_of(*copy, "JCD1"), jcd1);

    // The same name again is refused: the history names it.
    const auto again = close_whole(file("whole"));
    EXPECT_EQ(again.refusal.value_or("closed"), admin::kBackupFileInHistoryMessage);
}

// Runs the tests above once for each value of EngineValues().
INSTANTIATE_TEST_SUITE_P(Engines, BusinessCloseTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
