// A typed read (Connection::query_typed) gives, column by column, exactly
// what the same select's rows give through db::Value, on every engine; a
// failing handler or statement leaves the connection working.
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/test_databases.h"

using namespace morvantis;
using namespace morvantis::db;
using morvantis::testing::EngineDatabaseTest;

namespace {

// Compares the two ways of reading on one table whose rows hold the awkward cases for each column
// type.
class EngineTypedRows : public EngineDatabaseTest {
protected:
    void SetUp() override {
        EngineDatabaseTest::SetUp();
        c().create_table({"tz",
                          {{"ID", ColumnType::identity()},
                           {"sl", ColumnType::decimal(20, 2)},
                           {"dj", ColumnType::decimal(20, 6)},
                           {"n", ColumnType::integer()},
                           {"rq", ColumnType::date()},
                           {"zy", ColumnType::text(20)},
                           {"bz", ColumnType::text()}}});
        const std::vector<std::string> columns{"sl", "dj", "n", "rq", "zy", "bz"};
        // Between them the rows hold nulls in every column but ID, negative numbers, a whole
        // number beyond 32 bits (1 << 40), an empty text beside null, and texts that do and do not
        // read as numbers, such as "12.50" and "B1".
        c().insert_rows("tz", columns,
                        {{Decimal(6), Decimal::from("10.125"), 3, "2024-03-05", "出仓蓝单", "12.50"},
                         {Decimal::from("-0.01"), Decimal::from("123456789.123456"), std::int64_t{1} << 40,
                          Value(), "期初库存", "B1"},
                         {Decimal::from("1234567890123.45"), Decimal(), -7, "2024-12-31", "", Value()},
                         {Value(), Value(), Value(), Value(), Value(), "x"}});
    }

    // Every column of every row of `sql`, through Value and through TypedRow.
    void expect_same(const std::string& sql) {
        // The ordinary read is complete before the typed one starts, and rows are paired by
        // position. A query of several rows therefore needs an order by.
        const ResultSet rows = c().query(sql);
        std::size_t r = 0;
        c().query_typed(sql, {}, [&](const TypedRow& row) {
            // A failed ASSERT leaves only this call of the handler, not the test. It skips ++r as
            // well, so the final count also fails.
            ASSERT_LT(r, rows.rows.size());
            const Row& expected = rows.rows[r];
            ASSERT_EQ(row.size(), static_cast<int>(expected.size()));
            for (int i = 0; i < row.size(); ++i) {
                const Value& v = expected[i];
                SCOPED_TRACE(sql + ": row " + std::to_string(r) + ", column " + std::to_string(i));
                EXPECT_EQ(row.is_null(i), v.is_null());
                // Each column is read as text, integer and decimal whatever its type, so
                // conversions that give no value must agree too.
                EXPECT_EQ(row.text(i), v.text());
                EXPECT_EQ(row.integer(i), v.integer());
                // Both sides must agree on having a value before either is dereferenced.
                ASSERT_EQ(row.decimal(i).has_value(), v.decimal().has_value());
                if (v.decimal()) {
                    EXPECT_EQ(*row.decimal(i), *v.decimal());
                    // The spelling is compared besides the number, so that 12.5 in place of 12.50
                    // would show.
                    EXPECT_EQ(row.decimal(i)->to_string(), v.decimal()->to_string());
                }
            }
            ++r;
        });
        // Catches a typed read that ends early, which the checks inside the handler cannot see.
        EXPECT_EQ(r, rows.rows.size());
    }
};

TEST_P(EngineTypedRows, EveryColumnReadsAsItsValueWould) {
    expect_same("select ID, sl, dj, n, rq, zy, bz from tz order by ID");
    // Sums and expressions are not plain table columns, so their types come from the engine rather
    // than from the table definition.
    expect_same("select sum(sl), sum(dj), count(*), max(zy), sum(n) from tz");
    expect_same("select sl * 2, dj + 1, n - 1 from tz order by ID");
}

TEST_P(EngineTypedRows, ParametersBindAndNoRowIsNoCall) {
    std::vector<std::int64_t> ids;
    // The first row matches in spite of the trailing blank, and the second because -0.010 equals
    // the stored -0.01. That makes two IDs.
    c().query_typed("select ID from tz where zy = ? or sl = ? order by ID", {"出仓蓝单 ", Decimal::from("-0.010")},
                    [&](const TypedRow& row) { ids.push_back(*row.integer(0)); });
    EXPECT_EQ(ids.size(), 2u);
    int calls = 0;
    // No ID is below 0, so the handler must not be called even once.
    c().query_typed("select ID from tz where ID < ?", {0}, [&](const TypedRow&) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST_P(EngineTypedRows, AFailingHandlerOrStatementLeavesTheConnectionWorking) {
    int seen = 0;
    EXPECT_THROW(c().query_typed("select ID from tz order by ID", {},
                                 [&](const TypedRow&) {
                                     // Throws at the second of four rows, so the read is broken
                                     // off with rows left over. The exception must reach the
                                     // caller with its own type.
                                     if (++seen == 2) throw std::runtime_error("stop");
                                 }),
                 std::runtime_error);
    EXPECT_EQ(seen, 2);
    EXPECT_THROW(c().query_typed("select nothing from tz", {}, [](const TypedRow&) {}), DbError);
    int rows = 0;
    // Reading all four rows again shows that nothing of the broken reads is left on the
    // connection.
    c().query_typed("select ID from tz order by ID", {}, [&](const TypedRow&) { ++rows; });
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(c().scalar("select count(*) from tz").integer(), 4);
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineTypedRows, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
