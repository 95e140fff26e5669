// The command box's run without its window: a text runs all or nothing on a
// connection of its own, and a refused one changes nothing.
#include <gtest/gtest.h>

#include "admin/sql_command.h"
#include "support/account_set_test.h"

namespace morvantis::testing {
namespace {

class SqlCommandTest : public AccountSetTest {
protected:
    // Counts the rows of bmda through the test's own connection, so it sees what a run left behind
    // and not what the run had pending.
    std::int64_t departments() {
        return c().scalar("select count(*) from bmda").decimal_or_zero().to_int64().value_or(-1);
    }
};

TEST_P(SqlCommandTest, ATextRunsWholeOrLeavesNothing) {
    const auto before = departments();
    // The first insert is good on its own, so an unchanged count below means it was undone
    // together with the failing second one.
    EXPECT_THROW(admin::run_sql_command(c(), "insert into bmda (bmbm, BMMC) values ('T1', '甲'); "
                                             "insert into no_such_table values (1)"),
                 db::DbError);
    EXPECT_EQ(departments(), before);
    EXPECT_FALSE(c().in_transaction());

    // The update matches only the row the insert just made, so reading 乙 back proves that both
    // ran, in order, and were committed.
    admin::run_sql_command(c(), "insert into bmda (bmbm, BMMC) values ('T1', '甲'); "
                                "update bmda set BMMC = '乙' where bmbm = 'T1'");
    EXPECT_EQ(c().scalar("select BMMC from bmda where bmbm='T1'").text(), "乙");
}

TEST_P(SqlCommandTest, ARefusedTextRunsNothing) {
    const auto before = departments();
    // The first two texts hold no statement; the last two open with a good insert, so a check of
    // the first word alone would let T2 or T3 in.
    for (const char* text : {"", "  -- only a comment", "insert into bmda (bmbm) values ('T2'); commit",
                             "insert into bmda (bmbm) values ('T3'); attach database 'x.db' as x"}) {
        EXPECT_THROW(admin::run_sql_command(c(), text), admin::SqlCommandRefused) << text;
        EXPECT_FALSE(c().in_transaction()) << text;
    }
    EXPECT_EQ(departments(), before);
}

INSTANTIATE_TEST_SUITE_P(Engines, SqlCommandTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
