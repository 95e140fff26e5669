/*
 * Checks what callers may rely on from a database connection, whichever engine is behind it: how
 * text compares, how decimals and dates are stored, how transactions nest and how the catalogue
 * keeps up with the schema. A shared fixture adds one table to what its base sets up, and each
 * test then works through the inherited connection. Some tests open a second connection to the
 * same database to change the schema or check the connection text. The suite is instantiated at
 * the end with the engine as its parameter, so every expectation must hold on all engines listed
 * there.
 */
#include <gtest/gtest.h>

#include "platform/db/connection.h"
#include "support/account_set_test.h"
#include "support/test_databases.h"

using namespace morvantis;
using namespace morvantis::db;
using morvantis::testing::AccountSetTest;

namespace {

class ConnectionTest : public AccountSetTest {
protected:
    // The base must run first, because create_table already needs the open connection. je and dj
    // differ only in scale, so one input can show both rounding to 2 places and survival at 6.
    void SetUp() override {
        AccountSetTest::SetUp();
        connection->create_table({"t_people",
                                  {{"ID", ColumnType::identity()},
                                   {"mc", ColumnType::text(20)},
                                   {"je", ColumnType::decimal(18, 2)},
                                   {"dj", ColumnType::decimal(18, 6)},
                                   {"rq", ColumnType::date()},
                                   {"sl", ColumnType::integer()}}});
    }
};

TEST_P(ConnectionTest, TextComparesWithoutCaseAndTrailingBlanks) {
    connection->execute("insert into t_people (mc) values (?)", {"Abc"});
    // The blank is on the stored side here, while the first query below has blanks in the
    // parameter; both must be ignored.
    connection->execute("insert into t_people (mc) values (?)", {"系统管理员 "});
    EXPECT_EQ(connection->scalar("select count(*) from t_people where mc=?", {"aBC  "}).integer(), 1);
    EXPECT_EQ(connection->scalar("select count(*) from t_people where mc=?", {"系统管理员"}).integer(), 1);
    // A literal in the statement must compare like a bound parameter.
    EXPECT_EQ(connection->scalar("select count(*) from t_people where mc='ABC'").integer(), 1);
    EXPECT_EQ(connection->scalar("select count(*) from t_people where mc like ?", {"ab%"}).integer(), 1);
    // Only trailing blanks are forgiven: a mere prefix of Abc is no match.
    EXPECT_EQ(connection->scalar("select count(*) from t_people where mc=?", {"ab"}).integer(), 0);
    // Table and column names in any case.
    EXPECT_EQ(connection->scalar("select count(*) from T_PEOPLE where MC=?", {"abc"}).integer(), 1);
}

TEST_P(ConnectionTest, DecimalsComeBackExactly) {
    // 2.675 tells exact decimals from binary ones: as a double it lies just under 2.675 and would
    // round to 2.67, not the 2.68 expected below.
    connection->execute("insert into t_people (mc, je, dj, sl) values (?, ?, ?, ?)",
                        {"a", Decimal::from("2.675"), Decimal::from("2.675"), 3});
    // Ten times 0.1 must sum to exactly 1; adding doubles one by one gives slightly less.
    for (int i = 0; i < 10; ++i)
        connection->execute("insert into t_people (mc, je, dj) values (?, ?, ?)",
                            {"b", Decimal::from("0.10"), Decimal::from("0.1")});
    auto row = connection->query("select je, dj, sl from t_people where mc='a'").rows.at(0);
    EXPECT_EQ(row[0].decimal()->fixed(2), "2.68");
    EXPECT_EQ(row[1].decimal()->to_string(), "2.675000");
    EXPECT_EQ(row[2].integer(), 3);
    EXPECT_EQ(connection->scalar("select sum(dj) from t_people where mc='b'").decimal(), Decimal::from("1"));
    // 2.68 from the first row plus ten times 0.10 makes 3.68.
    EXPECT_EQ(connection->scalar("select sum(je) from t_people").decimal()->fixed(2), "3.68");
    // A sum over no rows is null, not zero, so callers must test for it before reading a decimal.
    EXPECT_TRUE(connection->scalar("select sum(je) from t_people where mc='none'").is_null());
}

TEST_P(ConnectionTest, DecimalsAreStoredAtTheirColumnsScale) {
    // Stored amounts sum the same on every engine: each is kept at its scale.
    for (auto* je : {"2.675", "0.005", "1"})
        connection->execute("insert into t_people (mc, je) values ('s', ?)", {Decimal::from(je)});
    // Rounded on storing: 2.68 + 0.01 + 1.00 = 3.69. Rounding only the total would give 3.68.
    EXPECT_EQ(connection->scalar("select sum(je) from t_people").decimal()->fixed(2), "3.69");
    // The condition finds the row inserted as 0.005, since it is held as 0.01. The new 0.125
    // becomes 0.13, so the sum is 3.69 - 0.01 + 0.13 = 3.81.
    connection->execute("update t_people set je=? where je=?", {Decimal::from("0.125"), Decimal::from("0.01")});
    EXPECT_EQ(connection->scalar("select sum(je) from t_people").decimal()->fixed(2), "3.81");
    EXPECT_EQ(connection->scalar("select count(*) from t_people where je=?", {Decimal::from("0.13")}).integer(), 1);
}

// Year-month-day text with leading zeros sorts in date order, so range conditions can use plain
// strings.
TEST_P(ConnectionTest, DatesTravelAsText) {
    connection->execute("insert into t_people (mc, rq) values (?, ?)", {"a", "2026-12-12"});
    EXPECT_EQ(connection->scalar("select rq from t_people").text(), "2026-12-12");
    EXPECT_EQ(connection->scalar("select count(*) from t_people where rq >= ? and rq <= ?",
                                 {"2026-12-01", "2026-12-31"})
                  .integer(),
              1);
}

TEST_P(ConnectionTest, RolledBackTransactionLeavesNothing) {
    {
        Transaction outer(*connection);
        connection->execute("insert into t_people (mc) values (?)", {"a"});
        {
            Transaction inner(*connection);
            connection->execute("insert into t_people (mc) values (?)", {"b"});
            // An inner commit makes nothing permanent; row b still depends on outer, whose
            // destructor rolls both rows back.
            inner.commit();
        }
        // outer goes out of scope without commit
    }
    EXPECT_EQ(connection->scalar("select count(*) from t_people").integer(), 0);

    // A rollback at an inner level dooms the whole transaction.
    connection->begin();
    connection->execute("insert into t_people (mc) values (?)", {"c"});
    connection->begin();
    connection->rollback();
    // The refused commit must also end the transaction, or the block below would nest inside a
    // doomed one and its commit would fail too.
    EXPECT_THROW(connection->commit(), DbError);
    EXPECT_EQ(connection->scalar("select count(*) from t_people").integer(), 0);

    {
        Transaction t(*connection);
        connection->execute("insert into t_people (mc) values (?)", {"d"});
        t.commit();
    }
    EXPECT_EQ(connection->scalar("select count(*) from t_people").integer(), 1);
}

// The exception destroys t before the handler runs, so the rollback is complete when the rows are
// counted. The valid first insert must go with the failed one.
TEST_P(ConnectionTest, FailedStatementInTransactionRollsBackAll) {
    try {
        Transaction t(*connection);
        connection->execute("insert into t_people (mc) values (?)", {"a"});
        connection->execute("insert into no_such_table (x) values (1)");
        t.commit();
        FAIL() << "the bad statement must throw";
    } catch (const DbError&) {
    }
    EXPECT_EQ(connection->scalar("select count(*) from t_people").integer(), 0);
}

TEST_P(ConnectionTest, CatalogueDescribesTablesInNeutralTypes) {
    auto def = connection->table_def("T_People");
    ASSERT_TRUE(def.has_value());
    // Stops the test here on a mismatch, because the checks below index into columns.
    ASSERT_EQ(def->columns.size(), 6u);
    EXPECT_EQ(def->columns[0].type, ColumnType::identity());
    EXPECT_EQ(def->columns[1].type, ColumnType::text(20));
    EXPECT_EQ(def->columns[2].type, ColumnType::decimal(18, 2));
    EXPECT_EQ(def->columns[4].type, ColumnType::date());
    EXPECT_EQ(def->columns[5].type, ColumnType::integer());
    EXPECT_TRUE(connection->has_table("QXSZMX"));
    EXPECT_FALSE(connection->table_def("nothing").has_value());
}

// The catalogue is read again after any change of the schema: another
// connection's, this one's, and this one's rolled back.
TEST_P(ConnectionTest, CatalogueFollowsSchemaChanges) {
    const TableDef later{"t_later", {{"ID", ColumnType::identity()}, {"mc", ColumnType::text(10)}}};
    // Asking before the table exists matters: if this miss were remembered, the lookup after the
    // other connection creates the table would fail.
    EXPECT_FALSE(connection->table_def("t_later").has_value());
    auto other = test_server->connect(name);
    other->create_table(later);
    auto made = connection->table_def("T_LATER");
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->columns.size(), 2u);
    {
        // Never committed, so the table is visible inside the block and gone after it. A
        // definition remembered from the lookup inside must not outlive the rollback.
        Transaction transaction(*connection);
        connection->create_table({"t_gone", {{"ID", ColumnType::identity()}}});
        EXPECT_TRUE(connection->table_def("t_gone").has_value());
    }
    EXPECT_FALSE(connection->table_def("t_gone").has_value());
    other->drop_table("t_later");
    EXPECT_FALSE(connection->table_def("t_later").has_value());
    EXPECT_EQ(connection->table_def("t_people")->columns.size(), 6u);

    // A select of every column, run again after another connection added one.
    EXPECT_EQ(connection->query("select * from t_people").columns.size(), 6u);
    // The same select text has just run with 6 columns, so a column list kept from that run would
    // now be out of date.
    other->execute("alter table t_people add column bz varchar(10)");
    const ResultSet widened = connection->query("select * from t_people");
    ASSERT_EQ(widened.columns.size(), 7u);
    // Column indexes start at 0, so the added seventh column is at 6.
    EXPECT_EQ(widened.column_index("bz"), 6);
    EXPECT_EQ(connection->table_def("t_people")->columns.size(), 7u);
}

TEST_P(ConnectionTest, InsertRowReturnsTheIdentity) {
    auto a = connection->insert_row("t_people", {{"mc", Value("a")}});
    auto b = connection->insert_row("t_people", {{"mc", Value("b")}});
    EXPECT_GT(a, 0);
    // Consecutive inserts into the fresh table get consecutive identities; reading mc back by b
    // shows that the number returned belongs to the row just inserted.
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(connection->scalar("select mc from t_people where ID=?", {b}).text(), "b");
}

TEST_P(ConnectionTest, ValuesAreBoundNeverJoined) {
    std::string hostile = "x'); drop table t_people; --";
    // Cut to the 20 characters mc can hold. The quote would end a literal if the value were joined
    // into the statement; getting the same text back shows it travelled as data.
    connection->execute("insert into t_people (mc) values (?)", {hostile.substr(0, 20)});
    EXPECT_TRUE(connection->has_table("t_people"));
    EXPECT_EQ(connection->scalar("select mc from t_people").text(), hostile.substr(0, 20));
}

TEST_P(ConnectionTest, OpensFromTheConnectionText) {
    auto text = make_connection_string(name, test_server->data_source());
    EXPECT_EQ(text, "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=SA;Initial Catalog=" + name +
                        ";Data Source=" + test_server->data_source());
    auto other = open_connection(text);
    // The database name is taken from the Initial Catalog part of the text.
    EXPECT_EQ(other->database(), name);
    // An unknown database must fail on opening, not at the first statement.
    EXPECT_THROW(open_connection(make_connection_string("no_such_db", test_server->data_source())), DbError);
}

// TEST_P only defines the tests; this line makes them run, once for each engine value, with
// EngineName supplying the suffix of the test names.
INSTANTIATE_TEST_SUITE_P(Engines, ConnectionTest, morvantis::testing::EngineValues(),
                         morvantis::testing::EngineName);

}  // namespace
