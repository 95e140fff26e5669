#include <gtest/gtest.h>

#include "platform/db/recordset.h"
#include "support/account_set_test.h"
#include "support/test_databases.h"

using namespace morvantis;
using namespace morvantis::db;
using morvantis::testing::AccountSetTest;

namespace {

class RecordsetTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        for (auto* mc : {"甲", "乙", "丙"})
            connection->execute("insert into ztgl (mc, datamc, apppath, flag) values (?, ?, ?, ?)",
                                {mc, std::string("db_") + mc, "/data", "0"});
    }
};

TEST_P(RecordsetTest, WritesAnEditedAliasedFieldBackByID) {
    Recordset rs(*connection, "select ID, mc as 帐套名称, flag as 默认状态 from ztgl order by ID");
    ASSERT_EQ(rs.record_count(), 3);
    rs.move_to(1);
    EXPECT_EQ(rs.value("帐套名称").text(), "乙");
    rs.set_value("默认状态", "1");
    EXPECT_EQ(rs.value("默认状态").text(), "1");
    rs.update();
    EXPECT_EQ(connection->scalar("select flag from ztgl where mc=?", {"乙"}).text(), "1");
    EXPECT_EQ(connection->scalar("select count(*) from ztgl where flag='1'").integer(), 1);
}

TEST_P(RecordsetTest, AddsAndDeletesRows) {
    Recordset rs(*connection, "select ID, mc, flag from ztgl order by ID");
    rs.add_new();
    rs.set_value("mc", "丁");
    rs.set_value("flag", "0");
    rs.update();
    EXPECT_EQ(rs.record_count(), 4);
    EXPECT_EQ(rs.value("mc").text(), "丁");
    EXPECT_GT(rs.value("ID").integer().value_or(0), 0);
    EXPECT_EQ(connection->scalar("select count(*) from ztgl").integer(), 4);

    rs.move_first();
    rs.delete_current();
    EXPECT_EQ(rs.record_count(), 3);
    EXPECT_EQ(connection->scalar("select count(*) from ztgl where mc=?", {"甲"}).integer(), 0);
    rs.requery();
    EXPECT_EQ(rs.record_count(), 3);
}

TEST_P(RecordsetTest, RefusesWhatItCannotWriteBack) {
    Recordset no_key(*connection, "select mc from ztgl");
    EXPECT_THROW(no_key.set_value("mc", "x"), DbError);
    EXPECT_THROW(no_key.add_new(), DbError);
    Recordset expr(*connection, "select ID, mc || '!' as shout from ztgl");
    EXPECT_THROW(expr.set_value("shout", "x"), DbError);
    EXPECT_THROW(expr.value("missing"), DbError);
}

TEST_P(RecordsetTest, FiltersSortsAndWalks) {
    Recordset rs(*connection, "select ID, mc from ztgl order by ID");
    rs.set_filter([](const Row& row) { return row[1].text() != "乙"; });
    EXPECT_EQ(rs.record_count(), 2);
    rs.sort("ID", false);
    EXPECT_EQ(rs.value("mc").text(), "丙");
    rs.move_next();
    rs.move_next();
    EXPECT_TRUE(rs.eof());
    rs.clear_filter();
    EXPECT_EQ(rs.record_count(), 3);

    Recordset empty(*connection, "select ID, mc from ztgl where 1=0");
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.bof());
    EXPECT_THROW(empty.value("mc"), DbError);
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordsetTest, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
