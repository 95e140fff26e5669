// Values travel exactly on every engine: whole numbers, exact decimals,
// dates as "YYYY-MM-DD" text, null; identities and the catalogue.
#include <gtest/gtest.h>

#include "common/text.h"
#include "support/test_databases.h"

using namespace morvantis;
using namespace morvantis::db;
using morvantis::testing::EngineDatabaseTest;

namespace {

// Gives the tests one table with a column of each kind: identity, two decimal scales, whole
// number, date and text.
class EngineValueTypes : public EngineDatabaseTest {
protected:
    void SetUp() override {
        EngineDatabaseTest::SetUp();
        c().create_table({"kcmx",
                          {{"ID", ColumnType::identity()},
                           {"sl", ColumnType::decimal(18, 3)},
                           {"je", ColumnType::decimal(18, 2)},
                           {"n", ColumnType::integer()},
                           {"rq", ColumnType::date()},
                           {"bz", ColumnType::text(50)}}});
    }
};

TEST_P(EngineValueTypes, DecimalsComeBackExact) {
    // 2.675 has no exact binary form, so a trip through a double could alter it.
    c().execute("insert into kcmx (sl, je) values (?, ?)", {Decimal::from("2.675"), Decimal::from("1.5")});
    c().execute("insert into kcmx (sl, je) values (?, ?)", {Decimal::from("-0.001"), Decimal(2)});
    auto rows = c().query("select sl, je from kcmx order by ID").rows;
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_TRUE(rows[0][0].is_decimal());
    EXPECT_EQ(rows[0][0].text(), "2.675");
    // A stored decimal reads with the scale of its column: 1.5 in decimal(18, 2) comes back as
    // "1.50", and 2 as "2.00".
    EXPECT_EQ(rows[0][1].text(), "1.50");
    EXPECT_EQ(rows[1][0].text(), "-0.001");
    EXPECT_EQ(rows[1][1].text(), "2.00");
    EXPECT_EQ(*rows[0][0].decimal(), Decimal::from("2.675"));
}

TEST_P(EngineValueTypes, SumsAreExact) {
    // Ten times 0.1 added as doubles gives 0.9999999999999999, so a total of exactly 1 shows
    // decimal arithmetic. n runs from 0 to 9, which sums to 45.
    for (int i = 0; i < 10; ++i) c().execute("insert into kcmx (je, n) values (?, ?)", {Decimal::from("0.1"), i});
    auto total = c().scalar("select sum(je) from kcmx");
    // A sum reads without trailing zeros, "1" and not "1.00", unlike the stored column it is made
    // from.
    EXPECT_EQ(total.text(), "1");
    EXPECT_EQ(*total.decimal(), Decimal(1));
    EXPECT_EQ(c().scalar("select sum(n) from kcmx").integer(), 45);
    EXPECT_EQ(c().scalar("select count(*) from kcmx").integer(), 10);
    EXPECT_TRUE(c().scalar("select count(*) from kcmx").is_integer());
    // The rows with n of 0, 1 and 2 match, so the sum is 3 times 0.1.
    EXPECT_EQ(c().scalar("select sum(je) from kcmx where n < ?", {3}).text(), "0.3");
}

TEST_P(EngineValueTypes, WholeNumbersDatesTextAndNull) {
    // 1099511627776, too large for 32 bits, so a narrower integer anywhere on the way would show.
    std::int64_t big = 1LL << 40;
    c().execute("insert into kcmx (n, rq, bz) values (?, ?, ?)", {big, "2024-02-29", "备注"});
    c().execute("insert into kcmx (n, rq, bz) values (?, ?, ?)", {Value(), Value(), Value()});
    auto rows = c().query("select n, rq, bz from kcmx order by ID").rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0][0].is_integer());
    EXPECT_EQ(rows[0][0].integer(), big);
    EXPECT_EQ(rows[0][1], Value("2024-02-29"));
    EXPECT_EQ(rows[0][2], Value("备注"));
    for (auto& v : rows[1]) EXPECT_TRUE(v.is_null());
    // Text of the form YYYY-MM-DD sorts in date order, so a range works with plain text bounds.
    // The upper bound is left out of the range, and 29 February still falls inside it.
    EXPECT_EQ(c().scalar("select count(*) from kcmx where rq >= ? and rq < ?", {"2024-01-01", "2024-03-01"}).integer(), 1);
    // Text functions must work on a date column: the first 7 characters of 2024-02-29 are the year
    // and month.
    EXPECT_EQ(c().scalar("select substr(rq, 1, 7) from kcmx where n = ?", {big}), Value("2024-02"));
    // With no matching row scalar gives a null value and does not throw.
    EXPECT_TRUE(c().scalar("select n from kcmx where ID = ?", {-5}).is_null());
}

TEST_P(EngineValueTypes, IdentitiesAndExplicitIds) {
    auto first = c().insert_row("kcmx", {{"n", 1}});
    auto second = c().insert_row("KCMX", {{"N", 2}});
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first + 1);
    // An explicit ID does not move the counter on PostgreSQL. reset_identity sets it past the
    // highest ID, 100, so the next insert gets 101.
    c().execute("insert into kcmx (ID, n) values (?, ?)", {100, 3});
    c().reset_identity("kcmx");
    auto after = c().insert_row("kcmx", {{"n", 4}});
    EXPECT_EQ(after, 101);
    EXPECT_EQ(c().scalar("select n from kcmx where ID = ?", {after}).integer(), 4);
    // A row without any values is still inserted and gets the next identity.
    EXPECT_GT(c().insert_row("kcmx", {}), after);
}

TEST_P(EngineValueTypes, CatalogueGivesTheNeutralTypesBack) {
    TableDef wanted{"t_all",
                    {{"ID", ColumnType::identity()},
                     {"n", ColumnType::integer()},
                     {"amount", ColumnType::decimal(18, 4)},
                     {"code", ColumnType::text(20)},
                     {"memo", ColumnType::text()},
                     {"day", ColumnType::date()}}};
    c().create_table(wanted);
    EXPECT_TRUE(c().has_table("T_ALL"));
    auto def = c().table_def("T_All");
    ASSERT_TRUE(def);
    EXPECT_TRUE(iequals(def->name, "t_all"));
    ASSERT_EQ(def->columns.size(), wanted.columns.size());
    // Columns are compared by position, so their order must survive as well. Names may come back
    // in another letter case, but the spelling of a type must be the same on every engine.
    for (std::size_t i = 0; i < wanted.columns.size(); ++i) {
        EXPECT_TRUE(iequals(def->columns[i].name, wanted.columns[i].name)) << def->columns[i].name;
        EXPECT_EQ(def->columns[i].type.spelling(), wanted.columns[i].type.spelling()) << wanted.columns[i].name;
    }
    // An unknown table gives an empty result here, not an exception.
    EXPECT_FALSE(c().table_def("no_such_table"));
    c().drop_table("T_ALL");
    EXPECT_FALSE(c().has_table("t_all"));
}

TEST_P(EngineValueTypes, MixedCaseNamesAndCaptions) {
    c().create_table({"Caps", {{"ID", ColumnType::identity()}, {"X0", ColumnType::text(10)},
                               {"金额/元", ColumnType::decimal(18, 2)}, {"Name A", ColumnType::text()}}});
    // insert_row takes the names unquoted, even those with a slash or a blank, and finds Name A
    // under NAME A.
    c().insert_row("caps", {{"x0", "a"}, {"金额/元", Decimal::from("3.10")}, {"NAME A", "n"}});
    // Quoting must not make a name depend on its case: the table was created as Caps and is
    // reached here as CAPS. The value "A" likewise finds the stored "a".
    auto result = c().query("select X0, x0 as 编码, " + c().quote_identifier("金额/元") + ", " +
                            c().quote_identifier("Name A") + " from " + c().quote_identifier("CAPS") +
                            " where X0 = ?", {"A"});
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_GE(result.column_index("x0"), 0);
    // The alias is a result column of its own, beside X0, although both read the same table
    // column.
    EXPECT_EQ(result.rows[0][result.column_index("编码")], Value("a"));
    EXPECT_EQ(result.rows[0][result.column_index("金额/元")].text(), "3.10");
    EXPECT_EQ(result.rows[0][result.column_index("name a")], Value("n"));
}

TEST_P(EngineValueTypes, WrongParameterCountIsRefused) {
    try {
        // Two values for one placeholder must be refused as Invalid; the extra one is not silently
        // ignored.
        c().execute("insert into kcmx (n) values (?)", {1, 2});
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Invalid);
    }
    EXPECT_THROW(c().query("select * from no_such_table"), DbError);
    // The connection goes on working after an error.
    EXPECT_EQ(c().scalar("select count(*) from kcmx").integer(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineValueTypes, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
