// Numbers that their column cannot keep are refused on every engine and by
// every way of writing, naming the column; the largest that fit come back
// exactly.
#include <gtest/gtest.h>

#include "platform/db/column_range.h"
#include "platform/db/column_value.h"
#include "platform/db/recordset.h"
#include "support/test_databases.h"

using namespace morvantis;
using namespace morvantis::db;
using morvantis::testing::EngineDatabaseTest;

namespace {

class EngineRanges : public EngineDatabaseTest {
protected:
    void SetUp() override {
        EngineDatabaseTest::SetUp();
        c().create_table({"sptz",
                          {{"ID", ColumnType::identity()},
                           {"je", ColumnType::decimal(20, 2)},
                           {"sl", ColumnType::decimal(20, 4)},
                           {"dj", ColumnType::decimal(20, 6)},
                           {"flag", ColumnType::decimal(1, 0)},
                           {"bz", ColumnType::text(20)}}});
    }
    std::int64_t rows() { return c().scalar("select count(*) from sptz").integer().value_or(-1); }
    std::string stored(const std::string& column, std::int64_t id) {
        return c().scalar("select " + column + " from sptz where ID = ?", {id}).text();
    }
    // Runs `write` and expects it refused as out of range, naming `column`.
    template <typename Write>
    void expect_refused(Write write, const std::string& column) {
        try {
            write();
            ADD_FAILURE() << "not refused";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::OutOfRange) << e.what();
            EXPECT_EQ(e.column(), column) << e.what();
            EXPECT_NE(std::string(e.what()).find(column), std::string::npos) << e.what();
        }
    }
};

struct Boundary {
    const char* column;
    const char* largest;    // kept exactly
    const char* too_large;  // refused
};

const Boundary kBoundaries[] = {
    {"je", "9999999999999.99", "10000000000000"},    {"je", "-9999999999999.99", "-10000000000000"},
    {"sl", "99999999999.9999", "100000000000"},      {"dj", "999999999.999999", "1000000000.5"},
    {"dj", "-0.000001", "-1000000000"},
};

TEST_P(EngineRanges, TheLargestValuesAreKeptExactlyAndOnePastThemRefused) {
    for (auto& b : kBoundaries) {
        SCOPED_TRACE(std::string(b.column) + " " + b.largest);
        std::string sql = std::string("insert into sptz (") + b.column + ") values (?)";
        c().execute(sql, {Decimal::from(b.largest)});
        auto id = c().scalar("select max(ID) from sptz").integer().value_or(0);
        EXPECT_EQ(*Value(stored(b.column, id)).decimal(), Decimal::from(b.largest));
        auto before = rows();
        expect_refused([&] { c().execute(sql, {Decimal::from(b.too_large)}); }, b.column);
        EXPECT_EQ(rows(), before);
    }
    EXPECT_EQ(column_limit(ColumnType::decimal(20, 2)), Decimal::from("9999999999999.99"));
    EXPECT_EQ(column_limit(ColumnType::decimal(20, 4)), Decimal::from("99999999999.9999"));
    EXPECT_EQ(column_limit(ColumnType::decimal(20, 6)), Decimal::from("999999999.999999"));
    EXPECT_EQ(column_limit(ColumnType::decimal(12, 2)), Decimal::from("9999999999.99"));
}

TEST_P(EngineRanges, ParametersOfMoreDigitsThanADoubleKeepsAreRefused) {
    // The embedded engine could not even receive them exactly.
    for (const char* number : {"-9999999999999.995", "1234567890.1234567", "0.1234567890123456"}) {
        SCOPED_TRACE(number);
        try {
            c().execute("insert into sptz (dj) values (?)", {Decimal::from(number)});
            ADD_FAILURE() << "not refused";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::OutOfRange) << e.what();
        }
    }
    EXPECT_EQ(rows(), 0);
    // Whole numbers travel as 64-bit integers; trailing zeros do not count.
    c().execute("insert into sptz (bz, dj) values (?, ?)",
                {"a", Decimal::from("123456789.123456000000")});
    EXPECT_EQ(c().scalar("select dj from sptz where bz = ?", {"a"}).text(), "123456789.123456");
    EXPECT_EQ(c().scalar("select " + c().typed_parameter(ColumnType::integer()) + " + 1",
                         {Decimal::from("9007199254740993")})
                  .integer(),
              9007199254740994);
}

TEST_P(EngineRanges, TheAmountOfTheReportIsRefusedNotRoundedUp) {
    // A double holds 9999999999999999.99 as 10000000000000000: as a bound
    // decimal it is refused before it is sent, as text by the column's check.
    auto before = rows();
    try {
        c().execute("insert into sptz (je) values (?)", {Decimal::from("9999999999999999.99")});
        ADD_FAILURE() << "not refused";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::OutOfRange) << e.what();
    }
    expect_refused([&] { c().execute("insert into sptz (je) values (?)", {"9999999999999999.99"}); }, "je");
    expect_refused([&] { c().insert_row("sptz", {{"je", Decimal::from("9999999999999999.99")}}); }, "je");
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(c().scalar("select count(*) from sptz where je > 0").integer(), 0);
}

TEST_P(EngineRanges, ANarrowColumnRefusesWhatItsPrecisionDoesNotHold) {
    c().execute("insert into sptz (flag) values (?)", {Decimal(9)});
    try {
        c().execute("insert into sptz (flag) values (?)", {Decimal(10)});
        ADD_FAILURE() << "not refused";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::OutOfRange) << e.what();
    }
    EXPECT_EQ(rows(), 1);
}

TEST_P(EngineRanges, ComputedValuesAndEveryWriteOfTheLayerAreChecked) {
    auto id = c().insert_row("sptz", {{"je", Decimal::from("9999999999999.99")}, {"bz", "a"}});
    // A statement computing past the limit changes no row.
    c().insert_row("sptz", {{"je", Decimal::from("1.00")}, {"bz", "b"}});
    expect_refused([&] { c().execute("update sptz set je = je * 10"); }, "je");
    EXPECT_EQ(stored("je", id), "9999999999999.99");
    EXPECT_EQ(c().scalar("select je from sptz where bz = ?", {"b"}).text(), "1.00");

    // The recordset's update and insert.
    Recordset rs(c(), "select ID, je as 金额, bz from sptz order by ID");
    rs.set_value("金额", Decimal::from("10000000000000"));
    expect_refused([&] { rs.update(); }, "je");
    rs.cancel_update();
    rs.add_new();
    rs.set_value("金额", Decimal::from("-10000000000000"));
    expect_refused([&] { rs.update(); }, "je");
    rs.cancel_update();
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(stored("je", id), "9999999999999.99");

    // Many rows at once: all or nothing.
    expect_refused(
        [&] {
            c().execute_many("insert into sptz (dj, bz) values (?, ?)",
                             {{Decimal::from("1.5"), "c"}, {Decimal::from("1000000000"), "d"}});
        },
        "dj");
    expect_refused([&] { c().insert_rows("sptz", {"sl", "bz"}, {{Decimal(1), "e"}, {Decimal::from("1e11"), "f"}}); },
                   "sl");
    EXPECT_EQ(rows(), 2);
}

// Many rows updated by one statement of bound values (as a recalculation
// rewrites its running balances): each value kept as its column keeps it,
// rounded half away from zero; one out of range refuses them all; a read
// under way meanwhile goes on to its last row.
TEST_P(EngineRanges, ALongRunOfUpdatesRoundsAndChecksEveryValue) {
    std::vector<std::vector<Value>> rows;
    for (int i = 0; i < 100; ++i) rows.push_back({Decimal(0), "r" + std::to_string(i)});
    c().insert_rows("sptz", {"je", "bz"}, rows);
    auto updates = [&](const char* last_amount) {
        std::vector<Params> out;
        for (std::int64_t id = 1; id <= 100; ++id)
            out.push_back({Decimal::from(id == 100 ? last_amount : "2.345"), Decimal::from("0.0000005"), id});
        return out;
    };
    const char* sql = "update sptz set je = ?, dj = ? where ID = ?";
    expect_refused([&] { c().execute_many(sql, updates("10000000000000")); }, "je");
    EXPECT_EQ(c().scalar("select count(*) from sptz where je = 0").integer(), 100);

    EXPECT_EQ(c().execute_many(sql, updates("-1.005")), 100);
    EXPECT_EQ(stored("je", 1), "2.35");
    EXPECT_EQ(stored("dj", 1), "0.000001");
    EXPECT_EQ(stored("je", 100), "-1.01");
    EXPECT_EQ(c().scalar("select sum(je) from sptz").text(), "231.64");
    // The columns' own rounding still holds for what an update computes.
    c().execute("update sptz set je = je / 3 where ID = 1");
    EXPECT_EQ(stored("je", 1), "0.78");

    // Only the embedded engine runs a statement while another's rows are
    // being read on the same connection.
    if (GetParam() != "sqlite") return;
    int read = 0;
    c().query_each("select ID from sptz order by ID", {}, [&](const std::vector<ResultColumn>&, Row&) {
        if (++read == 1) c().execute_many(sql, updates("7"));
    });
    EXPECT_EQ(read, 100);
    EXPECT_EQ(stored("je", 100), "7.00");
}

TEST_P(EngineRanges, TypedTextIsCheckedAgainstItsColumn) {
    auto type = ColumnType::decimal(20, 2);
    EXPECT_EQ(column_value_from_text(type, "9999999999999.994").text(), "9999999999999.99");
    EXPECT_EQ(column_value_from_text(type, " -9999999999999.99 ").text(), "-9999999999999.99");
    try {
        column_value_from_text(type, "9999999999999999.99", "sptz", "je");
        ADD_FAILURE() << "not refused";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::OutOfRange);
        EXPECT_EQ(e.table(), "sptz");
        EXPECT_EQ(e.column(), "je");
    }
    EXPECT_THROW(column_value_from_text(type, "9999999999999.995"), DbError);
    EXPECT_THROW(column_value_from_text(ColumnType::decimal(20, 6), "1000000000"), DbError);
}

TEST_P(EngineRanges, TheEmbeddedEngineCommitsDurably) {
    if (c().engine() != Engine::Embedded) GTEST_SKIP() << "the server engine syncs every commit";
    EXPECT_EQ(c().scalar("pragma synchronous").integer(), 2);  // FULL
    EXPECT_EQ(c().scalar("pragma journal_mode").text(), "wal");
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineRanges, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
