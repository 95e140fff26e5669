// The writers' lock, on every engine: while one connection locks other
// writers out, every write of another connection (in a transaction or a lone
// statement) waits a moment and is refused, changing nothing, while reads go
// on and the holder's own writes go on; the lockout waits for the writes
// under way; the end of the lockout lets writers in again.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/db/postgresql/postgresql_connection.h"
#include "platform/db/select_text.h"
#include "support/test_databases.h"

using namespace morvantis;
using namespace morvantis::db;
using morvantis::testing::EngineDatabaseTest;
using namespace std::chrono_literals;

namespace {

class WritersLock : public EngineDatabaseTest {
protected:
    void SetUp() override {
        EngineDatabaseTest::SetUp();
        c().create_table({"doc", {{"ID", ColumnType::identity()}, {"dh", ColumnType::text(20)}}});
        c().execute("insert into doc (dh) values (?)", {"D0"});
        other = test_server->connect(name);
        set_writers_wait(100ms);
    }
    void TearDown() override {
        set_writers_wait(3000ms);
        other.reset();
        EngineDatabaseTest::TearDown();
    }
    std::int64_t rows() { return c().scalar("select count(*) from doc").integer().value_or(-1); }

    // Runs `write`; the refusal's message, or "written".
    static std::string outcome(const std::function<void()>& write) {
        try {
            write();
            return "written";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Busy) << e.what();
            return e.what();
        }
    }

    std::unique_ptr<Connection> other;
};

TEST_P(WritersLock, ALockoutRefusesOtherWritersAndLetsItsHolderAndReadersOn) {
    auto lockout = c().lock_out_other_writers(1000ms);
    ASSERT_TRUE(lockout);
    EXPECT_TRUE(c().locks_out_other_writers());

    // Another connection: every kind of write refused, nothing changed.
    struct Case {
        const char* what;
        std::function<void()> write;
    };
    const std::vector<Case> writes{
        {"transaction", [&] {
             Transaction t(*other);
             other->execute("insert into doc (dh) values (?)", {"T1"});
             t.commit();
         }},
        {"lone insert", [&] { other->execute("insert into doc (dh) values (?)", {"L1"}); }},
        {"lone update", [&] { other->execute("update doc set dh=? where dh=?", {"X", "D0"}); }},
        {"insert_row", [&] { other->insert_row("doc", {{"dh", Value("R1")}}); }},
        {"batch", [&] { other->execute_many("insert into doc (dh) values (?)", {{"B1"}, {"B2"}}); }},
        {"script", [&] { other->execute_script("update doc set dh='S' where dh='D0'"); }},
    };
    for (const Case& k : writes) EXPECT_EQ(outcome(k.write), kWritersLockedOutMessage) << k.what;
    EXPECT_FALSE(other->in_transaction());
    EXPECT_EQ(other->scalar("select count(*) from doc").integer(), 1) << "reads go on";
    EXPECT_EQ(other->scalar("select dh from doc").text(), "D0");

    // The holder writes, alone and in transactions.
    c().execute("insert into doc (dh) values (?)", {"H1"});
    {
        Transaction t(c());
        c().execute("insert into doc (dh) values (?)", {"H2"});
        t.commit();
    }
    EXPECT_EQ(rows(), 3);

    lockout.reset();
    EXPECT_FALSE(c().locks_out_other_writers());
    for (const Case& k : writes) EXPECT_EQ(outcome(k.write), "written") << k.what;
}

TEST_P(WritersLock, ALockoutWaitsForTheWritesUnderWay) {
    other->begin();
    other->execute("insert into doc (dh) values (?)", {"W1"});
    EXPECT_FALSE(c().lock_out_other_writers(50ms)) << "a transaction of another connection is open";
    other->commit();
    auto lockout = c().lock_out_other_writers(50ms);
    EXPECT_TRUE(lockout);

    // A writer that comes while the lockout is held gets in once it goes.
    set_writers_wait(5000ms);
    std::thread release([&] {
        std::this_thread::sleep_for(150ms);
        lockout.reset();
    });
    EXPECT_EQ(outcome([&] { other->execute("insert into doc (dh) values (?)", {"W2"}); }), "written");
    release.join();
    EXPECT_EQ(rows(), 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, WritersLock, ::testing::ValuesIn(morvantis::testing::test_engines()),
                         morvantis::testing::EngineName);

// The server lets go of a lost session's locks: the connection says it no
// longer locks writers out, and others write again.
TEST(WritersLockServer, ALostSessionNoLongerLocksWritersOut) {
    if (!morvantis::testing::postgresql_configured()) GTEST_SKIP() << "MORVANTIS_TEST_PG_URI not set";
    morvantis::testing::TestServer server("postgresql");
    const std::string name = server.unique_name("lost");
    server.server().create_empty(name);
    auto holder = server.connect(name);
    auto other = server.connect(name);
    holder->execute("create table doc (dh text)");
    auto lockout = holder->lock_out_other_writers(1000ms);
    ASSERT_TRUE(lockout);
    set_writers_wait(100ms);
    EXPECT_THROW(other->execute("insert into doc (dh) values (?)", {"A"}), DbError);
    const int pid = dynamic_cast<PgConnection&>(*holder).backend_pid();
    other->query("select pg_terminate_backend(?)", {std::int64_t{pid}});
    for (int i = 0; i < 100 && other->scalar("select count(*) from pg_stat_activity where pid = ?",
                                              {std::int64_t{pid}}).integer() != 0; ++i)
        std::this_thread::sleep_for(20ms);
    set_writers_wait(3000ms);
    // The holder learns of it at its next statement, and connects again.
    try {
        holder->query("select 1");
    } catch (const DbError&) {
        holder->query("select 1");
    }
    EXPECT_FALSE(holder->locks_out_other_writers());
    EXPECT_NO_THROW(other->execute("insert into doc (dh) values (?)", {"B"}));
    lockout.reset();
    holder.reset();
    other.reset();
}

TEST(WriteStatements, TellWritesFromReads) {
    struct Case {
        const char* sql;
        bool writes;
    };
    for (const Case& k : std::vector<Case>{
             {"select * from doc", false},
             {"  -- a note\n select 1", false},
             {"/* x */ (select 1)", false},
             {"set lock_timeout = 0", false},
             {"with t as (select 1) select * from t", false},
             {"with t as (select 'insert' as x) select * from t", false},
             {"insert into doc values (1)", true},
             {"  UPDATE doc set dh='x'", true},
             {"/* note */ delete from doc", true},
             {"create table x (a int)", true},
             {"drop table x", true},
             {"alter table x add b int", true},
             {"truncate doc", true},
             {"with t as (select 1) insert into doc select * from t", true},
         })
        EXPECT_EQ(is_write_statement(k.sql), k.writes) << k.sql;
}

}  // namespace
