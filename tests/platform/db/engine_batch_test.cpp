// Set-based writes on every engine: one statement for many parameter rows,
// different statements in one batch, multi-row inserts and updates from a
// list of parameter rows; all or nothing, the connection usable after an
// error.
#include <gtest/gtest.h>

#include "platform/db/row_updates.h"
#include "support/test_databases.h"

using namespace morvantis;
using namespace morvantis::db;
using morvantis::testing::EngineDatabaseTest;

namespace {

class EngineBatches : public EngineDatabaseTest {
protected:
    void SetUp() override {
        EngineDatabaseTest::SetUp();
        c().create_table({"sptz",
                          {{"ID", ColumnType::identity()},
                           {"dh", ColumnType::text(20)},
                           {"xh", ColumnType::text(30)},
                           {"sl", ColumnType::decimal(20, 2)},
                           {"dj", ColumnType::decimal(20, 6)}},
                          {{"", {"dh", "xh"}, true}}});
    }
    std::int64_t rows() { return c().scalar("select count(*) from sptz").integer().value_or(-1); }
    std::vector<Params> lines(const std::string& dh, int count) {
        std::vector<Params> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back({dh, "SP" + std::to_string(i), Decimal::from_units(i, 2), Decimal::from_units(i * 7, 6)});
        return rows;
    }
    static constexpr const char* kInsert = "insert into sptz (dh, xh, sl, dj) values (?, ?, ?, ?)";
};

TEST_P(EngineBatches, OneStatementForManyRowsWritesThemAllExactly) {
    // More rows than one round trip of the server engine carries.
    EXPECT_EQ(c().execute_many(kInsert, lines("J1", 2500)), 2500);
    EXPECT_EQ(rows(), 2500);
    EXPECT_EQ(c().scalar("select sum(sl) from sptz").text(), "31237.5");
    EXPECT_EQ(c().scalar("select dj from sptz where xh = ?", {"sp2499"}).text(), "0.017493");
    // The same text runs again, prepared, inside a caller's transaction.
    Transaction transaction(c());
    EXPECT_EQ(c().execute_many("update sptz set sl = sl + ? where xh = ?", {{Decimal(1), "SP1"}, {Decimal(2), "SP9999"}}),
              1);
    EXPECT_EQ(c().execute(kInsert, {"J2", "SP1", Decimal(1), Decimal(1)}), 1);
    transaction.commit();
    EXPECT_EQ(c().scalar("select sl from sptz where dh = ? and xh = ?", {"J1", "SP1"}).text(), "1.01");
    EXPECT_EQ(c().execute_many(kInsert, {}), 0);
}

TEST_P(EngineBatches, AFailingRowStoresNothingAndLeavesTheConnectionUsable) {
    c().execute(kInsert, {"J0", "SP0", Decimal(1), Decimal(1)});
    auto many = lines("J1", 1500);
    many[1200] = {"J1", "SP5", Decimal(1), Decimal(1)};  // the key (dh, xh) twice
    try {
        c().execute_many(kInsert, many);
        ADD_FAILURE() << "not refused";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Statement) << e.what();
    }
    EXPECT_FALSE(c().in_transaction());
    EXPECT_EQ(rows(), 1);
    // Usable again, the same statement too.
    EXPECT_EQ(c().execute_many(kInsert, lines("J3", 3)), 3);
    EXPECT_EQ(rows(), 4);

    // Inside a caller's transaction the whole transaction is lost.
    {
        Transaction transaction(c());
        c().execute(kInsert, {"J4", "SP0", Decimal(1), Decimal(1)});
        EXPECT_THROW(c().execute_many(kInsert, {{"J4", "SP1", Decimal(1), Decimal(1)},
                                                {"J4", "SP1", Decimal(2), Decimal(2)}}),
                     DbError);
        EXPECT_THROW(transaction.commit(), DbError);
    }
    EXPECT_EQ(rows(), 4);
    EXPECT_EQ(c().scalar("select count(*) from sptz where dh = ?", {"J3"}).integer(), 3);
}

TEST_P(EngineBatches, StatementsOfABatchRunInOrderAsOneUnit) {
    auto changed = c().execute_batch({{kInsert, {"J1", "SP1", Decimal(5), Decimal::from("1.5")}},
                                      {kInsert, {"J1", "SP2", Decimal(3), Decimal::from("2.25")}},
                                      {"update sptz set sl = sl - ? where dh = ?", {Decimal(1), "j1"}},
                                      {"delete from sptz where xh = ?", {"SP3"}}});
    EXPECT_EQ(changed, (std::vector<std::int64_t>{1, 1, 2, 0}));
    EXPECT_EQ(c().scalar("select sum(sl) from sptz").text(), "6");

    // A statement the server cannot prepare fails the batch before anything stays.
    EXPECT_THROW(c().execute_batch({{kInsert, {"J2", "SP1", Decimal(1), Decimal(1)}},
                                    {"update sptz set nonexistent = ? where dh = ?", {Decimal(1), "J2"}}}),
                 DbError);
    EXPECT_EQ(rows(), 2);
    // Refused before anything is sent: a wrong number of parameters, a schema change.
    EXPECT_THROW(c().execute_batch({{kInsert, {"J2", "SP1"}}}), DbError);
    EXPECT_THROW(c().execute_batch({{"drop table sptz", {}}}), DbError);
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(c().execute(kInsert, {"J2", "SP1", Decimal(1), Decimal(1)}), 1);
}

TEST_P(EngineBatches, MultiRowInsertsTakeAnyNumberOfRows) {
    for (int count : {1, 20, 515, 1200}) {
        SCOPED_TRACE(count);
        std::vector<Row> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back({"N" + std::to_string(count), "SP" + std::to_string(i), Decimal(i), Value()});
        EXPECT_EQ(c().insert_rows("sptz", {"dh", "xh", "sl", "dj"}, std::move(rows)), count);
        EXPECT_EQ(c().scalar("select count(*) from sptz where dh = ?", {"N" + std::to_string(count)}).integer(), count);
        EXPECT_EQ(c().scalar("select sum(sl) from sptz where dh = ?", {"N" + std::to_string(count)}).integer(),
                  count * (count - 1) / 2);
    }
    // All or nothing: the last row repeats a key.
    std::vector<Row> clash{{"N9", "SP1", Decimal(1), Value()}, {"N1", "SP0", Decimal(1), Value()}};
    EXPECT_THROW(c().insert_rows("sptz", {"dh", "xh", "sl", "dj"}, clash), DbError);
    EXPECT_EQ(c().scalar("select count(*) from sptz where dh = ?", {"N9"}).integer(), 0);
    EXPECT_THROW(c().insert_rows("sptz", {"dh", "xh"}, {{"N9"}}), DbError);
}

TEST_P(EngineBatches, UpdatesFromAListOfParameterRows) {
    c().insert_rows("sptz", {"dh", "xh", "sl", "dj"},
                    {{"KC", "SP1", Decimal(10), Decimal(1)}, {"KC", "SP2", Decimal(20), Decimal(1)},
                     {"KC", "SP3", Decimal(30), Decimal(1)}});
    // One statement for a document's balances: text compared without
    // regard to letter case or trailing blanks, decimals added exactly.
    std::vector<std::string> row{c().typed_parameter(ColumnType::text()), c().typed_parameter(ColumnType::decimal(20, 2))};
    std::string sql = "update sptz set sl = sl + v.column2 from " + values_rows(2, row) +
                      " as v where sptz.xh = v.column1 and sptz.dh = ?";
    EXPECT_EQ(c().execute(sql, {"sp1 ", Decimal::from("0.25"), "SP3", Decimal::from("-30"), "KC"}), 2);
    auto result = c().query("select xh, sl from sptz order by xh");
    ASSERT_EQ(result.rows.size(), 3u);
    EXPECT_EQ(result.rows[0][1].text(), "10.25");
    EXPECT_EQ(result.rows[1][1].text(), "20.00");
    EXPECT_EQ(result.rows[2][1].text(), "0.00");
    // And one select for them.
    auto found = c().query("select sptz.xh, sptz.sl from sptz join " + values_rows(2, {row[0]}) +
                               " as v on sptz.xh = v.column1 order by sptz.xh",
                           {"Sp2", "SP3"});
    ASSERT_EQ(found.rows.size(), 2u);
    EXPECT_EQ(found.rows[0][0].text(), "SP2");
}

TEST_P(EngineBatches, RowUpdatesSetEachRowToItsOwnValuesByKey) {
    // More rows than one set-based statement lists, so the server engine's
    // form sends a full list and a padded rest; the embedded engine's a
    // statement a row.
    const int count = 300;
    c().execute_many(kInsert, lines("J1", count));
    auto ids = c().query("select ID from sptz order by ID");
    RowUpdates updates("sptz", "ID", {{"sl", ColumnType::decimal(20, 2)}, {"dj", ColumnType::decimal(20, 6), true}});
    for (int i = 0; i < count; ++i) {
        // Odd rows keep their unit cost (null keeps); amounts are rounded
        // to the column's scale, half away from zero.
        Value cost = i % 2 ? Value() : Value(Decimal::from_units(i, 3));
        updates.add({*ids.rows[i][0].integer(), Decimal::from_units(i * 1000 + 5, 3), cost});
    }
    EXPECT_EQ(updates.execute(c()), count);
    EXPECT_EQ(c().scalar("select sl from sptz where xh = ?", {"SP0"}).text(), "0.01");
    EXPECT_EQ(c().scalar("select sl from sptz where xh = ?", {"SP299"}).text(), "299.01");
    EXPECT_EQ(c().scalar("select dj from sptz where xh = ?", {"SP2"}).text(), "0.002000");
    EXPECT_EQ(c().scalar("select dj from sptz where xh = ?", {"SP3"}).text(), "0.000021");
    EXPECT_EQ(c().scalar("select sum(sl) from sptz").decimal_or_zero(), Decimal(44853));

    // Sent with other statements in one batch; no rows, no statement.
    std::vector<Connection::BatchStatement> batch{{"update sptz set dh = ? where xh = ?", {"J2", "SP7"}}};
    RowUpdates{"sptz", "ID", {{"sl", ColumnType::decimal(20, 2)}}}.append_to(c(), batch);
    EXPECT_EQ(batch.size(), 1u);
    RowUpdates one("sptz", "ID", {{"sl", ColumnType::decimal(20, 2)}});
    one.add({*ids.rows[7][0].integer(), Decimal(-7)});
    one.append_to(c(), batch);
    c().execute_batch(batch);
    EXPECT_EQ(c().scalar("select sl from sptz where dh = ?", {"J2"}).text(), "-7.00");

    // A value the column cannot keep fails the statement; nothing changes.
    RowUpdates too_large("sptz", "ID", {{"sl", ColumnType::decimal(20, 2)}});
    too_large.add({*ids.rows[1][0].integer(), Decimal(1)});
    too_large.add({*ids.rows[2][0].integer(), Decimal::from("1000000000000000000000")});
    EXPECT_THROW(too_large.execute(c()), DbError);
    EXPECT_FALSE(c().in_transaction());
    EXPECT_EQ(c().scalar("select sl from sptz where xh = ?", {"SP2"}).text(), "2.01");
    // The same statement with values that fit.
    RowUpdates fitting("sptz", "ID", {{"sl", ColumnType::decimal(20, 2)}});
    fitting.add({*ids.rows[1][0].integer(), Decimal(1)});
    fitting.add({*ids.rows[2][0].integer(), Decimal::from("9999999999999.99")});
    EXPECT_EQ(fitting.execute(c()), 2);
    EXPECT_EQ(c().scalar("select sl from sptz where xh = ?", {"SP2"}).text(), "9999999999999.99");
}

// The server engine's array parameter: any text, quotes, commas, braces and
// backslashes included, reaches the server as one element, compared as the
// column compares (letter case aside).
TEST_P(EngineBatches, AnArrayParameterCarriesAnyTextAsItsOwnElement) {
    if (c().engine() != Engine::PostgreSql) GTEST_SKIP() << "the embedded engine has no arrays";
    const std::vector<std::string> codes{"a\"b", "c,d", "{e}", "f\\g", "Mixed", " NULL", "NULL"};
    std::vector<Params> rows;
    for (auto& code : codes) rows.push_back({"J1", code, Decimal(1), Decimal(1)});
    rows.push_back({"J1", "c", Decimal(1), Decimal(1)});
    c().execute_many(kInsert, rows);
    const std::vector<std::string> asked{"A\"B", "c,d", "{E}", "f\\g", "mixed", " NULL", "NULL", "x"};
    std::vector<std::string> found;
    for (auto& row : c().query("select xh from sptz where xh = any(cast(? as citext[])) order by ID",
                               {array_parameter(asked)})
                         .rows)
        found.push_back(row[0].text());
    EXPECT_EQ(found, codes);
    EXPECT_EQ(c().query("select xh from sptz where xh = any(cast(? as citext[]))", {array_parameter({})}).rows.size(),
              0u);
}

TEST_P(EngineBatches, ABatchRefusedForATooLargeValueLeavesTheConnectionUsable) {
    // Refused by the client before it is bound (not exact on both engines),
    // or by the column (beyond numeric(20,2)); each time with a statement
    // text not seen before, so the batch also carries its preparation.
    struct Case {
        const char* name;
        Decimal value;
    };
    const Case cases[] = {{"not exact", Decimal::from("1000000000000000000000")},
                          {"beyond the column", Decimal::from("100000000000000")}};
    int round = 0;
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        const std::string dh = "R" + std::to_string(++round);
        const std::string update = "update sptz set sl = ? where dh = ? and xh <> '" + dh + "'";
        c().execute(kInsert, {dh, "SP1", Decimal(1), Decimal(1)});
        try {
            c().execute_batch({{kInsert, {dh, "SP2", Decimal(2), Decimal(2)}}, {update, {value, dh}}});
            ADD_FAILURE() << "not refused";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::OutOfRange) << e.what();
        }
        EXPECT_FALSE(c().in_transaction());
        EXPECT_EQ(c().scalar("select count(*) from sptz where dh = ?", {dh}).integer(), 1);
        auto changed = c().execute_batch({{kInsert, {dh, "SP2", Decimal(2), Decimal(2)}},
                                          {update, {Decimal::from("12.35"), dh}}});
        EXPECT_EQ(changed, (std::vector<std::int64_t>{1, 2}));
        EXPECT_EQ(c().scalar("select sum(sl) from sptz where dh = ?", {dh}).text(), "24.7");
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineBatches, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
