// Transactions and the Recordset's write-back, on every engine.
#include <gtest/gtest.h>

#include "platform/db/recordset.h"
#include "common/text.h"
#include "support/test_databases.h"

using namespace morvantis;
using namespace morvantis::db;
using morvantis::testing::EngineDatabaseTest;

namespace {

// The tests count rows from nothing, so they rely on ztgl being empty when each one starts.
class EngineTransactions : public EngineDatabaseTest {
protected:
    void SetUp() override {
        EngineDatabaseTest::SetUp();
        c().create_table({"ztgl", {{"ID", ColumnType::identity()}, {"mc", ColumnType::text(50)},
                                   {"datamc", ColumnType::text(50)}, {"flag", ColumnType::text(1)}}});
    }
    // A count that is not a number becomes -1, which matches no expected count.
    std::int64_t rows() { return c().scalar("select count(*) from ztgl").integer().value_or(-1); }
};

TEST_P(EngineTransactions, CommitKeepsAndScopeEndRollsBack) {
    {
        Transaction t(c());
        c().execute("insert into ztgl (mc) values (?)", {"a"});
        t.commit();
    }
    {
        // Never committed, so the end of the scope must roll "b" back and leave only "a".
        Transaction t(c());
        c().execute("insert into ztgl (mc) values (?)", {"b"});
    }
    EXPECT_EQ(rows(), 1);
    EXPECT_FALSE(c().in_transaction());
}

TEST_P(EngineTransactions, NestedRollbackRollsTheWholeBack) {
    // Two begins take two commits, and the row is there after both.
    c().begin();
    c().begin();
    c().execute("insert into ztgl (mc) values (?)", {"a"});
    c().commit();
    c().commit();
    EXPECT_EQ(rows(), 1);

    c().begin();
    c().execute("insert into ztgl (mc) values (?)", {"b"});
    c().begin();
    c().execute("insert into ztgl (mc) values (?)", {"c"});
    // The inner rollback also undoes "b", which the outer level inserted. The outer commit must
    // then throw instead of reporting success, and the count stays at the 1 from the first half.
    c().rollback();
    EXPECT_THROW(c().commit(), DbError);
    EXPECT_EQ(rows(), 1);
}

TEST_P(EngineTransactions, AFailedStatementRolledBackLeavesNothing) {
    {
        Transaction t(c());
        c().execute("insert into ztgl (mc) values (?)", {"a"});
        // After an error PostgreSQL refuses further statements in the transaction until it is
        // rolled back. The insert of "b" afterwards shows that the connection is usable again.
        EXPECT_THROW(c().execute("insert into no_such_table (x) values (?)", {1}), DbError);
        t.rollback();
    }
    EXPECT_EQ(rows(), 0);
    c().execute("insert into ztgl (mc) values (?)", {"b"});
    EXPECT_EQ(rows(), 1);
}

TEST_P(EngineTransactions, SchemaChangesInsideATransaction) {
    {
        Transaction t(c());
        c().create_table({"tmp1", {{"ID", ColumnType::identity()}, {"a", ColumnType::text(5)}}});
        c().insert_row("tmp1", {{"a", "x"}});
        // Then a new layout of the same name: statements prepared before still work.
        c().drop_table("tmp1");
        c().create_table({"tmp1", {{"ID", ColumnType::identity()}, {"a", ColumnType::text(5)}, {"b", ColumnType::integer()}}});
        c().insert_row("tmp1", {{"a", "y"}, {"b", 2}});
        t.commit();
    }
    // One row with three columns, ID, a and b, shows that the second layout was kept and that the
    // row "x" went with the first table.
    auto result = c().query("select * from tmp1");
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.columns.size(), 3u);
}

TEST_P(EngineTransactions, RecordsetWritesBackByIdUnderCaptions) {
    c().execute("insert into ztgl (mc, datamc, flag) values (?, ?, ?)", {"甲", "zt001", "1"});
    c().execute("insert into ztgl (mc, datamc, flag) values (?, ?, ?)", {"乙", "zt002", "0"});
    // The Chinese aliases are the field names from here on, while updates must reach the real
    // columns mc and datamc. ID is selected because write-back finds the row by it.
    Recordset rs(c(), "select ID, mc as 帐套名称, datamc as 数据库名称, flag from ztgl order by ID");
    EXPECT_TRUE(iequals(rs.base_table(), "ztgl"));
    ASSERT_EQ(rs.record_count(), 2);
    // Positions count from 0, so this is the second row, zt002. The check below looks for it as
    // ZT002, which matches because text compares without case.
    rs.move_to(1);
    rs.set_value("帐套名称", "丙");
    rs.update();
    EXPECT_EQ(c().scalar("select mc from ztgl where datamc = ?", {"ZT002"}), Value("丙"));

    rs.add_new();
    rs.set_value("帐套名称", "丁");
    rs.set_value("数据库名称", "zt003");
    // After add_new, update inserts the row. Its new ID can then be read from the recordset
    // without a requery, which the next check needs.
    rs.update();
    EXPECT_EQ(rs.record_count(), 3);
    auto id = rs.value("ID").integer();
    ASSERT_TRUE(id);
    EXPECT_EQ(c().scalar("select datamc from ztgl where ID = ?", {*id}), Value("zt003"));

    rs.move_first();
    rs.delete_current();
    // Asks the database directly, so the deletion is known to have reached the table before
    // requery reloads the recordset.
    EXPECT_EQ(c().scalar("select count(*) from ztgl").integer(), 2);
    rs.requery();
    EXPECT_EQ(rs.record_count(), 2);
    rs.move_first();
    // The field was selected as flag, so names are matched without case. The count of 1 below
    // shows that the other remaining row was not touched.
    rs.set_value("FLAG", "9");
    rs.update();
    EXPECT_EQ(c().scalar("select count(*) from ztgl where flag = ?", {"9"}).integer(), 1);

    // An expression has no column to go back to.
    Recordset computed(c(), "select ID, mc || datamc as both_names from ztgl");
    // Refused as soon as the value is set, without waiting for update.
    EXPECT_THROW(computed.set_value("both_names", "x"), DbError);
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineTransactions, morvantis::testing::EngineValues(),
                         morvantis::testing::EngineName);

}  // namespace
