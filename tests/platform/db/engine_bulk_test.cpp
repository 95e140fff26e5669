// The engines' bulk paths: loads of many rows (Connection::load_rows) store
// every value exactly as the same row inserted, all or nothing; a table read
// row by row (Connection::query_each) gives exactly what a query gives; and
// a backup of hostile text restores it unchanged. On the server these go
// through its copy text, which escapes tabs, line breaks and backslashes of
// its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include "platform/db/backup_file.h"
#include "platform/db/id_keeping_load.h"
#include "platform/db/postgresql/postgresql_copy.h"
#include "support/test_databases.h"

using namespace morvantis;
using namespace morvantis::db;
using morvantis::testing::EngineDatabaseTest;
using morvantis::testing::TempFolder;

namespace {

// Every table of these tests has this shape. The unique index on bm is what makes a repeated bm
// fail a load, and the identity ID lets rows arrive either with their own numbers or without any.
TableDef bulk_table(const std::string& name) {
    return {name,
            {{"ID", ColumnType::identity()},
             {"bm", ColumnType::text(40)},
             {"bz", ColumnType::text()},
             {"rq", ColumnType::date()},
             {"je", ColumnType::decimal(18, 2)},
             {"dj", ColumnType::decimal(20, 6)},
             {"hs", ColumnType::integer()}},
            {{"", {"bm"}, true}}};
}

// In the order in which hostile_rows fills its fields; a change to one needs the same change to
// the other.
const std::vector<std::string> kColumns{"ID", "bm", "bz", "rq", "je", "dj", "hs"};

// Texts that the copy text escapes or could take for its own marks.
const std::vector<Value> kHostileTexts{
    "tab\there",        "line\nbreak",   "cr\rhere",     "back\\slash", "ends with\\", "\\N",       "N",
    "\\.",              "\\t not a tab", "",             Value(),       "trailing  ",  "  leading", "备注\t第1行\\n",
    "\b\f\v\x01\x7f", "a\\\\b",        "\\x41\\101", "混合\r\n\t\\"};

// Gives one row per hostile text, with bm "K0", "K1" and so on to find it by. The IDs step by five
// (1, 6, 11, up to 86 for the 18 texts), so a table that numbered the rows itself would be
// noticed.
std::vector<Row> hostile_rows() {
    std::vector<Row> rows;
    // 2.675 and -0.005 have one decimal more than je keeps, so both ways of writing must round
    // them alike.
    const char* amounts[] = {"2.675", "-0.005", "9999999999999.99", "1.50", "0"};
    const std::int64_t numbers[] = {0, -1, std::numeric_limits<std::int64_t>::max(),
                                    std::numeric_limits<std::int64_t>::min(), 42};
    for (std::size_t i = 0; i < kHostileTexts.size(); ++i) {
        // The differing divisors mix nulls, types and values across the rows: rq is null in every
        // third row, dj alternates between a whole number and a decimal, and every fourth hs is
        // the text "7" sent to an integer column.
        rows.push_back({static_cast<std::int64_t>(1 + i * 5), "K" + std::to_string(i), kHostileTexts[i],
                        i % 3 ? Value("2024-02-2" + std::to_string(i % 10)) : Value(), Decimal::from(amounts[i % 5]),
                        i % 2 ? Value(Decimal::from("3.141593")) : Value(static_cast<std::int64_t>(i)),
                        i % 4 ? Value(numbers[i % 5]) : Value("7")});
    }
    return rows;
}

// The order by ID lets rows of two tables be compared by position.
std::vector<Row> bulk_table_rows(Connection& c, const std::string& table) {
    return c.query("select * from " + c.quote_identifier(table) + " order by ID").rows;
}

// The size checks are ASSERTs because the loops index both sides by the expected sizes. They leave
// only this helper; the calling test goes on.
void expect_same_rows(const std::vector<Row>& expected, const std::vector<Row>& actual) {
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t r = 0; r < expected.size(); ++r) {
        ASSERT_EQ(expected[r].size(), actual[r].size()) << "row " << r;
        for (std::size_t f = 0; f < expected[r].size(); ++f) {
            EXPECT_EQ(expected[r][f], actual[r][f]) << "row " << r << " field " << f << ": " << expected[r][f].text()
                                                    << " / " << actual[r][f].text();
            // Null and text are compared on their own as well, so the result does not rest on how
            // == treats a null beside an empty text, or 1.5 beside 1.50.
            EXPECT_EQ(expected[r][f].is_null(), actual[r][f].is_null()) << "row " << r << " field " << f;
            EXPECT_EQ(expected[r][f].text(), actual[r][f].text()) << "row " << r << " field " << f;
        }
    }
}

// A source of `rows` for load_rows.
Connection::RowSource rows_of(std::vector<Row> rows) {
    // Rows and position are shared, so a copy of the returned function goes on where the other
    // stopped. A source therefore serves one pass; each load needs a new one.
    auto held = std::make_shared<std::vector<Row>>(std::move(rows));
    auto next = std::make_shared<std::size_t>(0);
    return [held, next](Row& row) {
        if (*next == held->size()) return false;
        row = (*held)[(*next)++];
        return true;
    };
}

class EngineBulk : public EngineDatabaseTest {
protected:
    std::int64_t count(const std::string& table) {
        // A missing result becomes -1, which no expected count can equal.
        return c().scalar("select count(*) from " + c().quote_identifier(table)).integer().value_or(-1);
    }
};

TEST_P(EngineBulk, ALoadStoresEveryValueAsTheSameRowsInserted) {
    c().create_table(bulk_table("inserted"));
    c().create_table(bulk_table("loaded"));
    c().insert_rows("inserted", kColumns, hostile_rows());
    IdKeepingLoad load(c(), "loaded", kColumns, true);
    load.load(rows_of(hostile_rows()));
    load.finish();

    const auto loaded = bulk_table_rows(c(), "loaded");
    // The inserted table is the reference, so values that a column rounds or converts need no
    // expected list here.
    expect_same_rows(bulk_table_rows(c(), "inserted"), loaded);
    // Null and the empty text stay apart; IDs are kept and numbering goes on after them.
    EXPECT_EQ(c().scalar("select count(*) from loaded where bz is null").integer(), 1);
    EXPECT_EQ(c().scalar("select count(*) from loaded where bz = ?", {""}).integer(), 1);
    EXPECT_EQ(c().scalar("select bz from loaded where bm = ?", {"K3"}).text(), "back\\slash");
    EXPECT_EQ(c().scalar("select bz from loaded where bm = ?", {"K5"}).text(), "\\N");
    // Row 0 was given 2.675, which the column of two decimals keeps as 2.68.
    EXPECT_EQ(loaded.front()[4].text(), "2.68");
    // The last of the 18 rows has ID 1 + 17 * 5 = 86, so the table's own numbering must give 87.
    EXPECT_EQ(c().insert_row("loaded", {{"bm", "new"}}), static_cast<std::int64_t>(1 + (kHostileTexts.size() - 1) * 5 + 1));

    // Many rows, the table numbering them itself.
    std::vector<Row> many;
    // The amounts are 0.00, 0.01, up to 299.99. Their units add up to 30000 * 29999 / 2 =
    // 449985000, which is the 4499850 expected below.
    for (int i = 0; i < 30000; ++i) many.push_back({"M" + std::to_string(i), Decimal::from_units(i, 2)});
    EXPECT_EQ(c().load_rows("loaded", {"bm", "je"}, rows_of(std::move(many))), 30000);
    EXPECT_EQ(c().scalar("select sum(je) from loaded where bm like 'M%'").text(), "4499850");
    // Numbers given by the table must not meet those the first load brought with it.
    EXPECT_EQ(c().scalar("select count(distinct ID) from loaded").integer(), count("loaded"));
}

TEST_P(EngineBulk, AFailedLoadStoresNothingAndLeavesTheConnectionUsable) {
    c().create_table(bulk_table("t"));
    // This row is both the count of 1 that every failed load must leave and the key that a later
    // load repeats.
    c().insert_rows("t", {"bm"}, {{"kept"}});
    std::vector<Row> many;
    for (int i = 0; i < 5000; ++i) many.push_back({"R" + std::to_string(i), Decimal(1)});

    // A value the column cannot keep, and a decimal that is not exact on
    // both engines (refused before it is sent): each refused naming its column.
    const std::pair<std::size_t, const char*> refused[] = {{4000, "10000000000000"}, {10, "1.0000000000000001"}};
    for (auto [row, amount] : refused) {
        auto rows = many;
        // With the bad amount at index 4000, good rows come before it in the load, and none of
        // them may stay.
        rows[row][1] = Decimal::from(amount);
        try {
            c().load_rows("t", {"bm", "je"}, rows_of(rows));
            ADD_FAILURE() << amount << " not refused";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::OutOfRange) << e.what();
            EXPECT_EQ(e.column(), "je") << e.what();
        }
    }
    // A key twice, a row of the wrong width, the source's own failure.
    auto twice = many;
    // The clash is with the row already stored, not within the load, and comes only with the last
    // of the 5000 rows.
    twice[4999][0] = "kept";
    EXPECT_THROW(c().load_rows("t", {"bm", "je"}, rows_of(twice)), DbError);
    auto narrow = many;
    narrow[3].pop_back();
    EXPECT_THROW(c().load_rows("t", {"bm", "je"}, rows_of(narrow)), DbError);
    int given = 0;
    auto failing = [&](Row& row) {
        // The source fails on its 3000th call, after giving 2999 rows. Its exception must reach
        // the caller with its own type, not turned into a DbError.
        if (++given == 3000) throw std::runtime_error("the file went away");
        row = {"F" + std::to_string(given), Decimal(1)};
        return true;
    };
    EXPECT_THROW(c().load_rows("t", {"bm", "je"}, failing), std::runtime_error);
    EXPECT_EQ(count("t"), 1);

    // Inside a caller's transaction the failure rolls the whole of it back.
    {
        Transaction transaction(c());
        c().insert_rows("t", {"bm"}, {{"before"}});
        EXPECT_THROW(c().load_rows("t", {"bm", "je"}, rows_of(twice)), DbError);
        // The failed load has already ended the transaction's work, so commit must report that
        // instead of seeming to succeed; the count below shows that "before" is gone too.
        EXPECT_THROW(transaction.commit(), DbError);
    }
    EXPECT_EQ(count("t"), 1);
    // The same rows without the repeated key now load, which shows that the earlier failures left
    // neither rows nor a broken connection behind: 5000 and the kept one make 5001.
    EXPECT_EQ(c().load_rows("t", {"bm", "je"}, rows_of(many)), 5000);
    EXPECT_EQ(count("t"), 5001);
}

TEST_P(EngineBulk, ATableReadRowByRowGivesWhatAQueryGives) {
    c().create_table(bulk_table("t"));
    c().insert_rows("t", kColumns, hostile_rows());
    // The second select adds computed columns, so the column names and origins are compared for
    // these as well as for plain table columns.
    for (const char* sql : {"select * from t order by ID", "select ID, je + dj as total, bz || '|' as marked, "
                                                           "count(*) over () as n from t order by ID"}) {
        const ResultSet expected = c().query(sql);
        std::vector<Row> rows;
        c().query_each(sql, {}, [&](const std::vector<ResultColumn>& columns, Row& row) {
            ASSERT_EQ(columns.size(), expected.columns.size());
            for (std::size_t i = 0; i < columns.size(); ++i) {
                EXPECT_EQ(columns[i].name, expected.columns[i].name);
                EXPECT_EQ(columns[i].origin_table, expected.columns[i].origin_table);
                EXPECT_EQ(columns[i].origin_column, expected.columns[i].origin_column);
            }
            // The handler gets the row as its own to change, so it may move the values out.
            rows.push_back(std::move(row));
        });
        expect_same_rows(expected.rows, rows);
    }
    // With a parameter, and inside a transaction.
    Transaction transaction(c());
    std::vector<Row> rows;
    // hs is 7 just in the rows whose index divides by four (0, 4, 8, 12 and 16), where it was
    // written as text; the number 7 must find all five.
    c().query_each("select * from t where hs = ? order by ID", {7},
                   [&](const std::vector<ResultColumn>&, Row& row) { rows.push_back(row); });
    expect_same_rows(c().query("select * from t where hs = 7 order by ID").rows, rows);
    transaction.commit();

    // A handler that fails stops the read; the connection goes on.
    int seen = 0;
    EXPECT_THROW(c().query_each("select * from t order by ID", {},
                                [&](const std::vector<ResultColumn>&, Row&) {
                                    if (++seen == 2) throw std::runtime_error("stop");
                                }),
                 std::runtime_error);
    // A count of 2 shows that the handler was not called again after it threw.
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(count("t"), static_cast<std::int64_t>(kHostileTexts.size()));
}

TEST_P(EngineBulk, HostileTextSurvivesABackupAndRestore) {
    TempFolder folder;
    c().create_table(bulk_table("t"));
    c().insert_rows("t", kColumns, hostile_rows());
    write_backup(c(), folder.path() + "/t.bak");
    const std::string name = test_server->unique_name("restored");
    restore_database(test_server->server(), name, folder.path() + "/t.bak", false);
    auto restored = test_server->connect(name);
    // The restored rows are compared with the source table as it stands, after its columns have
    // rounded and converted the values.
    expect_same_rows(bulk_table_rows(c(), "t"), bulk_table_rows(*restored, "t"));
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineBulk, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

// The copy text's fields, as the server writes them and as they are read.
TEST(CopyText, FieldsAreSplitAndUnescapedAsTheServerMeansThem) {
    struct Case {
        std::string line;
        std::vector<const char*> fields;  // nullptr for null
    };
    // A field is null only when \N is the whole of it: \\N is the text \N, and a\Nb is aNb. A tab
    // at the end opens one more, empty field, and an empty line is one empty field. \101 and \x41
    // both give A, \x4g stops at the g, and \8, being no octal digit, gives 8.
    const Case cases[] = {
        {"a\tb\n", {"a", "b"}},
        {"\\N\t\\\\N\tN\t", {nullptr, "\\N", "N", ""}},
        {"", {""}},
        {"x\\ty\\\\z\\n\\r", {"x\ty\\z\n\r"}},
        {"\\b\\f\\v", {"\b\f\v"}},
        {"\\101\\x41\\x4g\\8", {"AA\x04g8"}},
        {"a\\Nb\t\\N\\N", {"aNb", "NN"}},
        {"商品\t\tx\\ty\t12.50\n", {"商品", "", "x\ty", "12.50"}},
    };
    std::vector<pg::CopyField> fields;
    for (const Case& c : cases) {
        std::string line = c.line;
        // The split works on a writable copy of the line. The added byte leaves room for the zero
        // that must follow the last field, and the length passed does not count it.
        line.push_back('\0');
        pg::split_copy_line(line.data(), c.line.size(), fields);
        ASSERT_EQ(fields.size(), c.fields.size()) << c.line;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (!c.fields[i]) {
                EXPECT_EQ(fields[i].text, nullptr) << c.line;
                continue;
            }
            ASSERT_NE(fields[i].text, nullptr) << c.line;
            EXPECT_EQ(std::string(fields[i].text, fields[i].length), c.fields[i]) << c.line;
            EXPECT_EQ(fields[i].text[fields[i].length], '\0') << c.line;
        }
    }
    // What is written reads back, as a parameter would send it.
    std::string line;
    // Some texts hold tabs themselves. Were one written unescaped, the split would give more than
    // the 18 fields expected.
    for (std::size_t i = 0; i < kHostileTexts.size(); ++i) {
        if (i) line += '\t';
        pg::append_copy_field(line, kHostileTexts[i]);
    }
    const std::size_t length = line.size();
    line.push_back('\0');
    pg::split_copy_line(line.data(), length, fields);
    ASSERT_EQ(fields.size(), kHostileTexts.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (kHostileTexts[i].is_null()) {
            EXPECT_EQ(fields[i].text, nullptr);
            continue;
        }
        // Blanks at the end are not sent, so "trailing  " is expected back as "trailing", while
        // the blanks before "leading" stay.
        std::string sent = kHostileTexts[i].text();
        while (!sent.empty() && sent.back() == ' ') sent.pop_back();
        EXPECT_EQ(std::string(fields[i].text, fields[i].length), sent) << i;
    }
}

}  // namespace
