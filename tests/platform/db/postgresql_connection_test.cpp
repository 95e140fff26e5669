// What only the PostgreSQL engine has: a lost connection, the server's own
// databases, the database layout on the server.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>
#include <thread>

#include "platform/db/connection_refused.h"
#include "platform/db/postgresql/postgresql_connection.h"
#include "platform/db/postgresql/postgresql_server.h"
#include "common/text.h"
#include "support/test_databases.h"

using namespace morvantis;
using namespace morvantis::db;
using morvantis::testing::PostgresqlTest;

namespace {

class PostgresqlConnection : public PostgresqlTest {
protected:
    void SetUp() override {
        PostgresqlTest::SetUp();
        if (IsSkipped()) return;
        name = test_server->unique_name("pg");
        test_server->server().create_empty(name);
        client = test_server->connect(name);
        client->create_table({"sales", {{"ID", ColumnType::identity()}, {"je", ColumnType::decimal(18, 2)}}});
        killer = test_server->connect(name);
    }
    void TearDown() override {
        client.reset();
        killer.reset();
        PostgresqlTest::TearDown();
    }
    void terminate_client() {
        int pid = dynamic_cast<PgConnection&>(*client).backend_pid();
        ASSERT_GT(pid, 0);
        EXPECT_EQ(killer->scalar("select pg_terminate_backend(?)", {pid}).integer(), 1);
        // The server ends the session asynchronously.
        for (int i = 0; i < 100; ++i) {
            if (killer->scalar("select count(*) from pg_stat_activity where pid = ?", {pid}).integer() == 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    std::string name;
    std::unique_ptr<Connection> client;
    std::unique_ptr<Connection> killer;
};

TEST_F(PostgresqlConnection, ALostConnectionRollsBackAndNeverReportsSuccess) {
    {
        Transaction transaction(*client);
        client->execute("insert into sales (je) values (?)", {Decimal::from("10.00")});
        terminate_client();
        try {
            client->execute("insert into sales (je) values (?)", {Decimal::from("20.00")});
            FAIL() << "a statement on a lost connection succeeded";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Connection);
            EXPECT_NE(std::string(e.what()).find("连接已断开"), std::string::npos) << e.what();
        }
        // Further statements of the lost transaction fail too, and so does its commit.
        EXPECT_THROW(client->execute("insert into sales (je) values (?)", {Decimal::from("30.00")}), DbError);
        try {
            transaction.commit();
            FAIL() << "a lost transaction committed";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Connection);
        }
    }
    EXPECT_FALSE(client->in_transaction());
    EXPECT_EQ(killer->scalar("select count(*) from sales").integer(), 0);
    // Outside a transaction the client connects again and goes on.
    client->execute("insert into sales (je) values (?)", {Decimal::from("40.00")});
    EXPECT_EQ(killer->scalar("select sum(je) from sales").text(), "40");
}

TEST_F(PostgresqlConnection, ALostConnectionInsideABatchIsAConnectionError) {
    std::vector<Params> rows;
    for (int i = 0; i < 50; ++i) rows.push_back({Decimal(i)});
    {
        Transaction transaction(*client);
        client->execute("insert into sales (je) values (?)", {Decimal::from("1.00")});
        terminate_client();
        try {
            client->execute_many("insert into sales (je) values (?)", rows);
            FAIL() << "a batch on a lost connection succeeded";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Connection) << e.what();
        }
        EXPECT_THROW(transaction.commit(), DbError);
    }
    EXPECT_EQ(killer->scalar("select count(*) from sales").integer(), 0);
    // Outside a transaction the client connects again, and batches go on.
    EXPECT_EQ(client->execute_many("insert into sales (je) values (?)", rows), 50);
    EXPECT_EQ(killer->scalar("select sum(je) from sales").integer(), 1225);
}

TEST_F(PostgresqlConnection, ALostConnectionBetweenStatementsFailsTheCommit) {
    Transaction transaction(*client);
    client->execute("insert into sales (je) values (?)", {Decimal::from("1.00")});
    terminate_client();
    EXPECT_THROW(transaction.commit(), DbError);
    EXPECT_EQ(killer->scalar("select count(*) from sales").integer(), 0);
}

TEST_F(PostgresqlConnection, AFailedStatementMakesTheCommitFail) {
    Transaction transaction(*client);
    client->execute("insert into sales (je) values (?)", {Decimal::from("1.00")});
    EXPECT_THROW(client->execute("insert into sales (je) values (?)", {"not a number"}), DbError);
    try {
        transaction.commit();
        FAIL() << "committed after a failed statement";
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find("回滚"), std::string::npos) << e.what();
    }
    EXPECT_EQ(killer->scalar("select count(*) from sales").integer(), 0);
}

TEST_F(PostgresqlConnection, ATableChangedByAnotherClientIsReadAgain) {
    client->execute("insert into sales (je) values (?)", {Decimal::from("1.00")});
    // Twice: the second time runs a prepared statement, whose plan the change makes stale.
    EXPECT_EQ(client->query("select * from sales").columns.size(), 2u);
    EXPECT_EQ(client->query("select * from sales").columns.size(), 2u);
    killer->execute("alter table sales add column bz citext");
    auto result = client->query("select * from sales");
    EXPECT_EQ(result.columns.size(), 3u);
    EXPECT_TRUE(iequals(result.columns[2].origin_column, "bz"));
}

// Another client changes a column's type in place under statements this
// client has prepared, whose results then change type. Where nothing of the
// statement's transaction has run (outside a transaction, in the
// transaction of its own a write takes, or among the first statements of a
// transaction whose begin went with them) it is prepared again and runs;
// otherwise it is refused as a changed definition, never with the server's
// own text, and the transaction begun again runs it.
TEST_F(PostgresqlConnection, AStatementMeetingATableChangedByAnotherClientIsPreparedAgainOrRefused) {
    client->create_table({"notes", {{"ID", ColumnType::identity()}, {"bz", ColumnType::text(20)}}});
    client->execute("insert into sales (je) values (?)", {Decimal::from("1.50")});
    const std::string select = "select je from sales where ID = ?";
    const std::string rewrite = "update sales set je = je where ID = ? returning je";
    auto first = [](const ResultSet& rows) { return rows.rows.at(0).at(0).text(); };
    auto stored = [&] { return first(killer->query("select je from sales")); };
    // In a transaction whose begin goes with its first statements: one
    // begun with the definitions of a table it keeps (not the changed one).
    auto begun_with_notes = [&] { return std::make_unique<Transaction>(*client, std::vector<std::string>{"notes"}); };
    struct Path {
        const char* name;
        std::function<std::string()> run;
        bool refused;  // after the change
    };
    const std::vector<Path> paths{
        {"a select outside a transaction", [&] { return first(client->query(select, {1})); }, false},
        {"a write outside a transaction", [&] { return first(client->query(rewrite, {1})); }, false},
        {"a write of many rows outside a transaction",
         [&] {
             client->execute_many(rewrite, {{1}, {2}});
             return stored();
         },
         false},
        {"selects together first in a transaction",
         [&] {
             auto transaction = begun_with_notes();
             auto results = client->query_batch({{select, {1}}, {"select count(*) from notes", {}}});
             transaction->commit();
             return first(results.at(0));
         },
         false},
        {"a write held for the commit, nothing before it",
         [&] {
             auto transaction = begun_with_notes();
             client->defer_batch({{rewrite, {1}}});
             transaction->commit();
             return stored();
         },
         false},
        {"a select first in a transaction begun with the changed table's definition",
         [&] {
             Transaction transaction(*client, {"sales"});
             std::string je = first(client->query(select, {1}));
             transaction.commit();
             return je;
         },
         true},
        {"a select first in a transaction whose begin was answered alone",
         [&] {
             Transaction transaction(*client);
             std::string je = first(client->query(select, {1}));
             transaction.commit();
             return je;
         },
         true},
        {"a select after another statement of its transaction",
         [&] {
             auto transaction = begun_with_notes();
             client->execute("update notes set bz = bz where ID = ?", {1});
             std::string je = first(client->query(select, {1}));
             transaction->commit();
             return je;
         },
         true},
        {"selects together after another statement of their transaction",
         [&] {
             auto transaction = begun_with_notes();
             client->execute("update notes set bz = bz where ID = ?", {1});
             auto results = client->query_batch({{"select count(*) from notes", {}}, {select, {1}}});
             transaction->commit();
             return first(results.at(1));
         },
         true},
        {"a write of many rows after another statement of its transaction",
         [&] {
             auto transaction = begun_with_notes();
             client->execute("update notes set bz = bz where ID = ?", {1});
             client->execute_many(rewrite, {{1}, {2}});
             transaction->commit();
             return stored();
         },
         true},
    };
    int precision = 18;
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        try {
            // Run twice, so that its statements are prepared on the table as it is.
            EXPECT_EQ(path.run(), "1.50");
            EXPECT_EQ(path.run(), "1.50");
            killer->execute("alter table sales alter column je type numeric(" + std::to_string(++precision) + ",2)");
            if (path.refused) {
                try {
                    path.run();
                    ADD_FAILURE() << "ran on a changed table";
                } catch (const DefinitionsChanged& e) {
                    EXPECT_STREQ(e.what(), "表结构已被修改,请重试.");
                }
                EXPECT_FALSE(client->in_transaction());
            }
            EXPECT_EQ(path.run(), "1.50");
            EXPECT_EQ(path.run(), "1.50");
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
    EXPECT_EQ(killer->scalar("select count(*) from sales").integer(), 1);
}

TEST_F(PostgresqlConnection, WhatNeedsNoAnswerTravelsWithTheNextRoundTrip) {
    auto& pg = dynamic_cast<PgConnection&>(*client);
    const std::string insert = "insert into sales (je) values (?)";
    auto trips = [&, last = pg.round_trips()]() mutable {
        const std::int64_t now = pg.round_trips(), taken = now - last;
        last = now;
        return taken;
    };
    {
        // The begin with the writers' lock is a round trip of its own: its
        // answer decides whether the transaction may go on. The table lock
        // and the first statement together; the deferred writes with the
        // commit.
        Transaction transaction(*client);
        EXPECT_EQ(trips(), 1);
        client->lock_table_for_update("sales");
        client->execute(insert, {Decimal(1)});
        EXPECT_EQ(trips(), 1);
        client->defer_batch({{insert, {Decimal(2)}}, {insert, {Decimal(3)}}});
        EXPECT_EQ(trips(), 0);
        transaction.commit();
        EXPECT_EQ(trips(), 1);
    }
    EXPECT_EQ(killer->scalar("select sum(je) from sales").text(), "6");
    // The first rows read from a table in a session cost one more round
    // trip, once, for its column names in the catalogue; counted apart.
    client->query("select je from sales where ID = ?", {1});
    EXPECT_EQ(trips(), 2);
    {
        // Three selects in one; nothing held for the commit.
        Transaction transaction(*client);
        EXPECT_EQ(trips(), 1);
        auto results = client->query_batch({{"select count(*) from sales", {}},
                                            {"select je from sales where je > ? order by je", {Decimal(1)}},
                                            {"select max(je) from sales", {}}});
        EXPECT_EQ(trips(), 1);
        ASSERT_EQ(results.size(), 3u);
        EXPECT_EQ(results[0].rows[0][0].integer(), 3);
        ASSERT_EQ(results[1].rows.size(), 2u);
        EXPECT_EQ(results[1].rows[1][0].text(), "3.00");
        // A computed number drops its trailing zeros, as sum() above does.
        EXPECT_EQ(results[2].rows[0][0].text(), "3");
        transaction.commit();
        EXPECT_EQ(trips(), 1);
    }
    {
        // A statement refused before it is sent leaves the transaction as
        // it was: what follows is still one transaction.
        Transaction transaction(*client);
        EXPECT_THROW(client->execute(insert, {Decimal(1), Decimal(2)}), DbError);
        client->execute(insert, {Decimal(4)});
        transaction.rollback();
    }
    EXPECT_EQ(killer->scalar("select count(*) from sales").integer(), 3);
}

TEST_F(PostgresqlConnection, ADeferredWriteThatFailsFailsTheCommitWithItsOwnError) {
    {
        Transaction transaction(*client);
        client->execute("insert into sales (je) values (?)", {Decimal(1)});
        client->defer_batch({{"insert into sales (je) values (?)", {Decimal::from("1e17")}}});
        try {
            transaction.commit();
            FAIL() << "committed a value the column cannot keep";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::OutOfRange) << e.what();
        }
    }
    EXPECT_FALSE(client->in_transaction());
    EXPECT_EQ(killer->scalar("select count(*) from sales").integer(), 0);
    // The session is out of the failed transaction and goes on.
    Transaction transaction(*client);
    client->defer_batch({{"insert into sales (je) values (?)", {Decimal(5)}}});
    transaction.commit();
    EXPECT_EQ(killer->scalar("select sum(je) from sales").text(), "5");
}

TEST_F(PostgresqlConnection, AHeldLockIsTakenBeforeTheNextStatementRuns) {
    killer->execute("set lock_timeout = '200ms'");
    Transaction transaction(*client);
    client->lock_table_for_update("sales");
    EXPECT_EQ(client->scalar("select count(*) from sales").integer(), 0);
    try {
        killer->execute("insert into sales (je) values (?)", {Decimal(1)});
        FAIL() << "wrote past the lock";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Busy) << e.what();
    }
    transaction.commit();
    killer->execute("insert into sales (je) values (?)", {Decimal(1)});
    EXPECT_EQ(client->scalar("select count(*) from sales").integer(), 1);
}

// A named section keeps waiting another transaction that asks for the same
// name, and no one else: not another name, not a writer of the tables, not
// a lock of a vacuum's strength.
TEST_F(PostgresqlConnection, ANamedSectionKeepsWaitingOnlyItsOwnName) {
    killer->execute("set lock_timeout = '200ms'");
    auto section_in_killer = [&](const std::string& name) {
        Transaction transaction(*killer);
        killer->lock_named_section(name);
        killer->execute("insert into sales (je) values (?)", {Decimal(1)});
        transaction.commit();
    };
    Transaction transaction(*client);
    client->lock_named_section("stock book");
    EXPECT_EQ(client->scalar("select count(*) from sales").integer(), 0);
    try {
        section_in_killer("stock book");
        FAIL() << "entered a section held by another transaction";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Busy) << e.what();
    }
    EXPECT_NO_THROW(section_in_killer("voucher book"));
    EXPECT_NO_THROW(killer->execute("insert into sales (je) values (?)", {Decimal(1)}));
    {
        Transaction vacuum_lock(*killer);
        EXPECT_NO_THROW(killer->execute("lock table sales in share update exclusive mode"));
    }
    transaction.commit();
    EXPECT_NO_THROW(section_in_killer("stock book"));
    EXPECT_EQ(client->scalar("select count(*) from sales").integer(), 3);
}

TEST_F(PostgresqlConnection, LayoutOnTheServer) {
    client->create_table({"Layout", {{"ID", ColumnType::identity()}, {"BM", ColumnType::text(20)},
                                     {"RQ", ColumnType::date()}, {"JE", ColumnType::decimal(18, 2)}}});
    auto types = client->query(
        "select a.attname, format_type(a.atttypid, a.atttypmod), a.attidentity from pg_attribute a "
        "where a.attrelid = 'layout'::regclass and a.attnum > 0 order by a.attnum");
    ASSERT_EQ(types.rows.size(), 4u);
    EXPECT_EQ(types.rows[0][0], Value("id"));
    EXPECT_EQ(types.rows[0][1], Value("bigint"));
    EXPECT_EQ(types.rows[0][2], Value("d"));
    EXPECT_EQ(types.rows[1][1], Value("citext"));
    EXPECT_EQ(types.rows[2][1], Value("text"));
    EXPECT_EQ(types.rows[3][1], Value("numeric(18,2)"));
    auto locale = killer->query("select datcollate, datctype, pg_encoding_to_char(encoding) from pg_database "
                                "where datname = current_database()");
    EXPECT_EQ(locale.rows[0][0], Value("C"));
    EXPECT_EQ(locale.rows[0][2], Value("UTF8"));
}

TEST_F(PostgresqlConnection, ServerListsNeitherItsOwnDatabasesNorTemplates) {
    for (auto& info : test_server->server().databases()) {
        EXPECT_NE(info.name, "postgres");
        EXPECT_NE(info.name, "template0");
        EXPECT_NE(info.name, "template1");
        EXPECT_TRUE(info.location.starts_with("postgresql://")) << info.location;
    }
    EXPECT_FALSE(test_server->server().exists("postgres"));
    EXPECT_THROW(test_server->server().drop("postgres"), DbError);
    EXPECT_THROW(test_server->server().drop("template1"), DbError);
}

TEST_F(PostgresqlConnection, AnUnreachableServerIsAConnectionError) {
    auto server = open_server("postgresql://postgres@127.0.0.1:1");
    try {
        server->connect("anything");
        FAIL() << "connected to nothing";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Connection);
    }
    EXPECT_THROW(server->databases(), DbError);
}

// A connection attempt refused because the server lost the database's name
// between finding it and opening it (a restore's swap of a new database in
// under the name committing at that instant) is made again after a short
// wait; any other refusal is reported at once, and one that keeps meeting
// the swap after the last attempt. No server: the attempts and the waits
// are the test's own.
TEST(PostgresqlConnect, AnAttemptThatMeetsADatabaseSwapIsMadeAgain) {
    const std::string swapped = "connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  database "
                                "\"zt01\" does not exist\nDETAIL:  It seems to have just been dropped or renamed.";
    const std::string missing =
        "connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  database \"zt01\" does not exist";
    const std::string refused = "connection to server at \"127.0.0.1\", port 5433 failed: Connection refused";
    const int last = pg::kDatabaseSwapAttempts;
    const struct {
        const char* name;
        std::vector<std::string> refusals;  // of the attempts before the one that connects
        bool connects;
        int attempts;
    } cases[] = {
        {"connects at once", {}, true, 1},
        {"meets the swap twice", {swapped, swapped}, true, 3},
        {"meets the swap, then a server gone", {swapped, refused}, false, 2},
        {"a database that does not exist", {missing}, false, 1},
        {"meets the swap at every attempt", std::vector<std::string>(static_cast<std::size_t>(last) + 3, swapped), false,
         last},
    };
    for (auto& t : cases) {
        SCOPED_TRACE(t.name);
        int attempts = 0, waits = 0;
        auto attempt = [&] {
            const auto made = static_cast<std::size_t>(attempts++);
            if (made < t.refusals.size()) throw ConnectionRefused("无法连接数据库服务器: " + t.refusals[made], t.refusals[made]);
        };
        try {
            pg::attempt_through_database_swap(attempt, [&] { ++waits; });
            EXPECT_TRUE(t.connects);
        } catch (const ConnectionRefused& e) {
            EXPECT_FALSE(t.connects);
            EXPECT_EQ(e.reason(), t.refusals[static_cast<std::size_t>(t.attempts - 1)]);
        }
        EXPECT_EQ(attempts, t.attempts);
        EXPECT_EQ(waits, t.attempts - 1);  // a wait before each attempt made again
    }
}

}  // namespace
