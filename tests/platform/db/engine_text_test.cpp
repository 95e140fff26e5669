// Text compares as the system's database compares it, on every
// engine: without regard to ASCII letter case and trailing blanks, with LIKE
// working and ignoring case.
#include <gtest/gtest.h>

#include "common/text.h"
#include "platform/db/paged_recordset.h"
#include "support/test_databases.h"

using namespace morvantis;
using namespace morvantis::db;
using morvantis::testing::EngineDatabaseTest;

namespace {

class EngineText : public EngineDatabaseTest {
protected:
    void SetUp() override {
        EngineDatabaseTest::SetUp();
        c().create_table({"Goods",
                          {{"ID", ColumnType::identity()}, {"BM", ColumnType::text(20)}, {"MC", ColumnType::text()}}});
    }
    std::int64_t count(const std::string& where, const Params& params) {
        return c().scalar("select count(*) from goods where " + where, params).integer().value_or(-1);
    }
    void add(const std::string& bm, const std::string& mc = "") {
        c().execute("insert into goods (bm, mc) values (?, ?)", {bm, mc});
    }
};

TEST_P(EngineText, EqualityIgnoresLetterCase) {
    add("Abc");
    EXPECT_EQ(count("bm = ?", {"abc"}), 1);
    EXPECT_EQ(count("bm = ?", {"ABC"}), 1);
    EXPECT_EQ(count("BM = 'aBc'", {}), 1);
    EXPECT_EQ(count("bm = ?", {"abd"}), 0);
    EXPECT_EQ(count("bm in (?, ?)", {"x", "ABC"}), 1);
}

TEST_P(EngineText, EqualityIgnoresTrailingBlanks) {
    add("abc");
    add("xyz  ");
    EXPECT_EQ(count("bm = ?", {"abc "}), 1);
    EXPECT_EQ(count("bm = ?", {"ABC   "}), 1);
    EXPECT_EQ(count("bm = ?", {"xyz"}), 1);
    EXPECT_EQ(count("bm = 'xyz'", {}), 1);
    EXPECT_EQ(count("bm = ?", {"XYZ "}), 1);
    // Leading blanks count.
    EXPECT_EQ(count("bm = ?", {" abc"}), 0);
    // Two values that differ only so are one value to distinct.
    add("ABC ");
    EXPECT_EQ(c().query("select distinct bm from goods where bm <> ?", {"xyz"}).rows.size(), 1u);
}

TEST_P(EngineText, LikeWorksAndIgnoresCase) {
    add("Abc", "Red Apple");
    add("abd", "green pear");
    add("xyz", "Apple pie");
    EXPECT_EQ(count("bm like ?", {"ab%"}), 2);
    EXPECT_EQ(count("bm like 'AB%'", {}), 2);
    EXPECT_EQ(count("mc like ?", {"%APPLE%"}), 2);
    EXPECT_EQ(count("bm not like ?", {"A%"}), 1);
    EXPECT_EQ(count("bm like ?", {"_BC"}), 1);
    // Also on text made by an expression.
    EXPECT_EQ(count("bm || mc like ?", {"abcred%"}), 1);
}

TEST_P(EngineText, OrdersAndGroupsWithoutCase) {
    add("b");
    add("A");
    add("c");
    add("a");
    auto rows = c().query("select bm from goods order by bm, ID").rows;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_TRUE(database_text_equal(rows[0][0].text(), "a"));
    EXPECT_TRUE(database_text_equal(rows[1][0].text(), "a"));
    EXPECT_EQ(rows[2][0].text(), "b");
    EXPECT_EQ(rows[3][0].text(), "c");
    auto groups = c().query("select bm, count(*) from goods group by bm order by bm").rows;
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0][1].integer(), 2);
}

TEST_P(EngineText, OnlyAsciiLettersFoldAndChineseComparesExactly) {
    add("商品甲");
    add("Ärger");
    EXPECT_EQ(count("bm = ?", {"商品甲"}), 1);
    EXPECT_EQ(count("bm = ?", {"商品乙"}), 0);
    EXPECT_EQ(count("bm like ?", {"商品%"}), 1);
    EXPECT_EQ(count("bm = ?", {"Ärger"}), 1);
    EXPECT_EQ(count("bm = ?", {"äRGER"}), 0);  // the embedded collation folds ASCII only; so does PostgreSQL's C locale
}

TEST_P(EngineText, TextComesBackAsStoredWithoutTrailingBlanksOnTheWay) {
    add("  lead");
    add("中文 ");
    auto rows = c().query("select bm from goods order by ID").rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].text(), "  lead");
    EXPECT_TRUE(database_text_equal(rows[1][0].text(), "中文"));
}

// A heading a person reads comes back as it was spelled, whatever its
// letters and length (the server engine cuts a name at 63 bytes), and an
// outer select reaches the column by the same alias.
TEST_P(EngineText, AnAliasNamesItsColumnExactlyAsSpelled) {
    add("x");
    const std::string chinese30 = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十";
    const std::string bytes63(63, 'Q'), bytes64 = std::string(63, 'Q') + "r";
    const std::vector<std::string> aliases = {"TCL", "A\"B", "M分销商", chinese30, chinese30 + "甲", bytes63, bytes64};
    std::string list;
    for (std::size_t i = 0; i < aliases.size(); ++i)
        list += (i ? ", " : "") + std::string("bm as ") + c().quote_alias(aliases[i]);
    const std::string select = "select " + list + ", ID from goods";
    auto result = c().query(select);
    ASSERT_EQ(result.columns.size(), aliases.size() + 1);
    for (std::size_t i = 0; i < aliases.size(); ++i) EXPECT_EQ(result.columns[i].name, aliases[i]);
    for (const std::string& alias : aliases) {
        auto outer = c().query("select q." + c().quote_alias(alias) + " from (" + select + ") q");
        ASSERT_EQ(outer.columns.size(), 1u) << alias;
        EXPECT_EQ(outer.columns[0].name, alias);
        EXPECT_EQ(outer.rows.at(0).at(0).text(), "x");
    }
    // A paged list finds its key under an alias of capitals and reads its
    // later pages by it.
    for (int i = 0; i < 4; ++i) add("y");
    PagedRecordset paged;
    paged.open(c(), "select bm as " + c().quote_alias(chinese30) + ", ID as " + c().quote_alias("ID号") +
                        " from goods order by ID",
               {}, 2);
    EXPECT_EQ(paged.field_name(0), chinese30);
    EXPECT_EQ(paged.record_count(), 5);
    EXPECT_EQ(paged.row(4).at(0).text(), "y");
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineText, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
