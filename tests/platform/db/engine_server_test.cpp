// The databases of a server on every engine: list, exists, create, drop
// (refused while in use), names checked, made from the template and from
// the schema and seed text of maindata/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <chrono>

#include "platform/db/backup_file.h"
#include "platform/db/sql_script.h"
#include "common/text.h"
#include "support/test_databases.h"

using namespace morvantis;
using namespace morvantis::db;
using morvantis::testing::EngineTest;

namespace {

// Runs its tests once for each engine the suite is instantiated with. They work on the server
// itself, so a test that needs a database makes it first, under a name from the fixture, and
// controls when its connections open and close.
class EngineServer : public EngineTest {
protected:
    Server& server() { return test_server->server(); }
};

TEST_P(EngineServer, CreateListConnectDrop) {
    auto name = test_server->unique_name("Acct");
    EXPECT_FALSE(server().exists(name));
    server().create_empty(name);
    EXPECT_TRUE(server().exists(name));
    EXPECT_TRUE(server().exists(ascii_lower(name)));
    bool listed = false;
    // Compared with iequals because an engine may list the name in another letter case than it was
    // created with.
    for (auto& info : server().databases())
        if (iequals(info.name, name)) listed = true;
    EXPECT_TRUE(listed);
    // A second create must throw rather than quietly take over the existing database.
    EXPECT_THROW(server().create_empty(name), DbError);
    {
        // The inner scope closes this connection before the drop below. A session still open would
        // make the drop fail as InUse.
        auto connection = server().connect(name);
        EXPECT_EQ(connection->database(), name);
        connection->create_table({"t", {{"ID", ColumnType::identity()}}});
        EXPECT_TRUE(connection->has_table("T"));
    }
    server().drop(name);
    EXPECT_FALSE(server().exists(name));
    try {
        // The kind is checked, not just the throw, so that a caller can tell a missing database
        // from one in use.
        server().drop(name);
        FAIL() << "dropped twice";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::NotFound);
    }
    EXPECT_THROW(server().connect(name), DbError);
}

TEST_P(EngineServer, DropIsRefusedWhileInUse) {
    auto name = test_server->unique_name("busy");
    server().create_empty(name);
    auto other_client = server().connect(name);
    // Shows that the other session works before the drop is tried. The same query after the
    // refusal shows that the session outlived it.
    other_client->scalar("select 1");
    try {
        server().drop(name);
        FAIL() << "dropped while in use";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::InUse);
        EXPECT_NE(std::string(e.what()).find("正在被其他用户使用"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(server().exists(name));
    EXPECT_EQ(other_client->scalar("select 1").integer(), 1);
    // Releasing the connection is what frees the database. The same drop then succeeds, so a
    // refused attempt leaves nothing behind that blocks a later one.
    other_client.reset();
    server().drop(name);
    EXPECT_FALSE(server().exists(name));
}

// A restore over a database another client uses is refused the same way,
// and the database stays.
TEST_P(EngineServer, RestoreOverADatabaseInUseIsRefused) {
    auto name = test_server->create_from_template("busy");
    auto other_client = server().connect(name);
    // A marker row: its count of 1 at the end shows that the contents were kept, not only the
    // name.
    other_client->execute("insert into ztgl (mc) values (?)", {"in use"});
    try {
        // The last argument allows replacing. With false the restore would throw merely because
        // the database exists, and the use by the other client would not be tested.
        restore_database(server(), name, morvantis::testing::template_path(), true);
        FAIL() << "replaced while in use";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::InUse);
        EXPECT_NE(std::string(e.what()).find("正在被其他用户使用"), std::string::npos) << e.what();
    }
    EXPECT_EQ(other_client->scalar("select count(*) from ztgl where mc = ?", {"in use"}).integer(), 1);
}

TEST_P(EngineServer, NamesAreCheckedBeforeTheyReachTheServer) {
    // The list mixes separators, quotes, a leading digit, a blank, the empty name, non-ASCII
    // letters and the names of system databases. One list holds for every engine, so "postgres" is
    // refused even where the engine has no such database.
    for (std::string bad : {"a;b", "x\"; drop database postgres; --", "1abc", "a b", "", "postgres", "template0",
                            "template1", "master", "数据库"}) {
        try {
            server().create_empty(bad);
            FAIL() << "made " << bad;
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Invalid) << bad;
        }
        EXPECT_THROW(server().drop(bad), DbError) << bad;
        // exists answers false for a bad name instead of throwing, even for template1, which a
        // PostgreSQL server does have.
        EXPECT_FALSE(server().exists(bad)) << bad;
        EXPECT_THROW(server().connect(bad), DbError) << bad;
    }
}

TEST_P(EngineServer, RestoresTheTemplate) {
    auto name = test_server->create_from_template();
    auto connection = server().connect(name);
    for (auto* table : {"ztgl", "company", "qxsz", "qxszmx", "qxsztemp", "record", "gridoption", "backuptable"})
        EXPECT_TRUE(connection->has_table(table)) << table;
    // The backup file itself gives the expected row counts, so the test follows the template when
    // its tables or rows change.
    auto tables = read_backup(morvantis::testing::template_path());
    for (auto& table : tables) {
        auto count = connection->scalar("select count(*) from " + connection->quote_identifier(table.definition.name));
        EXPECT_EQ(count.integer(), static_cast<std::int64_t>(table.rows.size())) << table.definition.name;
    }
    // Identities go on after the restored IDs.
    auto max_id = connection->scalar("select max(id) from gridoption").integer().value_or(0);
    // insert_row returns the new row's ID. A counter left at its start would give an ID not above
    // the restored ones. If gridoption is empty, max(id) is null, value_or makes it 0, and the
    // check is only that the ID is positive.
    auto id = connection->insert_row("gridoption", {{"formname", "x"}});
    EXPECT_GT(id, max_id);
    // Restoring over an existing database needs `replace`.
    connection.reset();
    // The test's own connection had to be released first, or the replacing restore below would be
    // refused as in use. Here the call must throw although nobody uses the database.
    EXPECT_THROW(restore_database(server(), name, morvantis::testing::template_path(), false), DbError);
    restore_database(server(), name, morvantis::testing::template_path(), true);
    EXPECT_TRUE(server().exists(name));
}

// The schema and seed text of maindata/ load on the engine from one source.
TEST_P(EngineServer, LoadsTheSchemaAndSeedText) {
    auto name = test_server->unique_name("seed");
    server().create_empty(name);
    auto connection = server().connect(name);
    // Goes from this source file's folder up three levels, from tests/platform/db to the root, and
    // then into maindata. If the compiler was given a relative path, the result depends on the
    // working directory of the run.
    std::string folder =
        (std::filesystem::path(__FILE__).parent_path() / "../../../maindata").lexically_normal().string();
    // One transaction spans all the files. A missing file or a failing script leaves the test
    // before commit, and the end of the scope rolls everything back.
    Transaction transaction(*connection);
    for (auto file : {"/schema.sql", "/seed/company.sql", "/seed/rights.sql"}) {
        // Binary mode hands the bytes to run_script as they are, without line-end translation on
        // Windows.
        std::ifstream in(folder + file, std::ios::binary);
        ASSERT_TRUE(in) << folder + file;
        std::stringstream text;
        text << in.rdbuf();
        run_script(*connection, text.str());
    }
    transaction.commit();
    EXPECT_GT(connection->scalar("select count(*) from qxsz where X0 = ?", {"基础资料"}).integer().value_or(0), 0);
    EXPECT_EQ(connection->scalar("select count(*) from company").integer(), 1);
    auto def = connection->table_def("gridoption");
    // Stops here when the table is not found, since def is dereferenced next.
    ASSERT_TRUE(def);
    ASSERT_TRUE(def->column("fieldtype"));
    EXPECT_EQ(def->column("fieldtype")->type.spelling(), "varchar(15)");
    EXPECT_EQ(def->column("ID")->type.spelling(), "identity");
}

TEST_P(EngineServer, ExecutesScripts) {
    auto name = test_server->unique_name("script");
    server().create_empty(name);
    auto connection = server().connect(name);
    connection->create_table({"t", {{"ID", ColumnType::identity()}, {"a", ColumnType::text(5)}}});
    connection->execute_script("insert into t (a) values ('x'); insert into t (a) values ('Y');");
    // The pattern has no wildcard, so the one match is the stored 'Y', found without regard to
    // case.
    EXPECT_EQ(connection->scalar("select count(*) from t where a like 'y'").integer(), 1);
    EXPECT_THROW(connection->execute_script("insert into t (a) values ('z'); insert into nothing values (1);"), DbError);
    // Whether the 'z' row stays is left open: the count is 2 if the failing script is undone as a
    // whole and 3 if its first statement is kept.
    EXPECT_GE(connection->scalar("select count(*) from t").integer().value_or(0), 2);
}

// GoogleTest runs a TEST_P suite only through an instantiation such as this one.
INSTANTIATE_TEST_SUITE_P(Engines, EngineServer, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace

namespace {

// The server's own background work on a database just filled (autovacuum,
// busy on it for seconds) is no other user: the drop goes ahead, while a
// client's session still refuses it (above).
class DropAfterFill : public morvantis::testing::PostgresqlTest {};

TEST_F(DropAfterFill, AutovacuumAtWorkDoesNotRefuseTheDrop) {
    auto& server = test_server->server();
    const std::string name = test_server->unique_name("filled");
    server.create_empty(name);
    {
        // Closed at the end of this scope, so that the test's own session cannot be the reason for
        // a refused drop.
        auto connection = server.connect(name);
        // Vacuumed as soon as the launcher comes by, and slowly: a pause
        // after every page.
        connection->execute(
            "create table big (id bigint, mc text) with (autovacuum_vacuum_insert_threshold = 1, "
            "autovacuum_vacuum_insert_scale_factor = 0, autovacuum_analyze_threshold = 1, "
            "autovacuum_analyze_scale_factor = 0, autovacuum_vacuum_cost_delay = 100, "
            "autovacuum_vacuum_cost_limit = 1)");
        // 20000 rows of 200 characters are 4,000,000 bytes, some 490 pages of 8 KB before any row
        // overhead. With a pause of 100 ms per page the vacuum lasts long enough to be caught at
        // work.
        connection->execute("insert into big select g, repeat('x', 200) from generate_series(1, 20000) g");
    }
    // Watched from a database of its own: pg_stat_activity shows the server's
    // every session.
    const std::string watch = test_server->unique_name("watch");
    server.create_empty(watch);
    auto watcher = server.connect(watch);
    // Filters on the database and the backend type, so a worker busy on another database does not
    // count.
    auto vacuuming = [&] {
        return watcher
                   ->scalar("select count(*) from pg_stat_activity where datname = ? and backend_type = ?",
                            {ascii_lower(name), "autovacuum worker"})
                   .integer()
                   .value_or(0) > 0;
    };
    bool seen = false;
    // At most 300 looks 100 ms apart, so about 30 s. The assignment inside the condition ends the
    // loop on the first sighting.
    for (int wait = 0; wait < 300 && !(seen = vacuuming()); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Skipped rather than failed: with no worker present the drop would prove nothing, and when
    // one comes depends on the server's settings.
    if (!seen) GTEST_SKIP() << "no autovacuum worker came to the new database within 30 s (autovacuum_naptime?)";
    // The watcher is still connected, but to its own database, so it does not stand in the way.
    server.drop(name);
    EXPECT_FALSE(server.exists(name));
}

}  // namespace
