// The system's backup file, the same on both engines: a backup taken on one
// engine restores on the other with the same rows, IDs, decimals and indexes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/db/backup_file.h"
#include "common/text.h"
#include "support/test_databases.h"

using namespace morvantis;
using namespace morvantis::db;
using morvantis::testing::TempFolder;
using morvantis::testing::TestServer;

namespace {

// The lines table covers what a backup has to carry: a numbering ID, text with and without a
// length, a date, decimals of three different scales, an integer, and one unique and one plain
// index. The tests compare its indexes again later, names and order included.
const TableDef kLines{"xsdmx",
                      {{"ID", ColumnType::identity()},
                       {"djbh", ColumnType::text(20)},
                       {"rq", ColumnType::date()},
                       {"sl", ColumnType::decimal(18, 3)},
                       {"dj", ColumnType::decimal(18, 6)},
                       {"je", ColumnType::decimal(18, 2)},
                       {"hs", ColumnType::integer()},
                       {"bz", ColumnType::text()}},
                      {{"ix_xsdmx_djbh", {"djbh"}, true}, {"xsdmx_day", {"rq", "hs"}, false}}};
// A table with neither numbering column nor index, so a copy also has to work without them. With
// no key to order by, its rows can only be lined up by their whole content.
const TableDef kNoIdentity{"qxsz", {{"x0", ColumnType::text(40)}, {"x1", ColumnType::text(40)}}};

// Rows with gaps in their IDs, decimals that binary floating point cannot
// hold, nulls, Chinese text and the characters the file escapes.
void fill(Connection& c) {
    c.create_table(kLines);
    c.create_table(kNoIdentity);
    Transaction t(c);
    // Column `sl` takes these at three decimals, unchanged. Column `je` takes the next one in the
    // list at two, so i = 4 stores 2.675 as 2.68 and i = 1 stores 999999999999.999 as
    // 1000000000000.00.
    const char* amounts[] = {"2.675", "0.1", "999999999999.999", "-0.005", "0.3"};
    for (int i = 0; i < 25; ++i) {
        std::int64_t id = 1 + i * 3;  // 1, 4, 7...: gaps kept
        // The IDs are given, not drawn from the numbering, and end at 1 + 24 * 3 = 73. Every
        // fourth date and every third remark is null, starting with i = 0. The day stays within 1
        // to 9, so the single zero before it always makes a valid date.
        c.execute("insert into xsdmx (ID, djbh, rq, sl, dj, je, hs, bz) values (?, ?, ?, ?, ?, ?, ?, ?)",
                  {id, "XS" + std::to_string(1000 + i), i % 4 ? Value("2024-03-0" + std::to_string(1 + i % 9)) : Value(),
                   Decimal::from(amounts[i % 5]).rounded(3), Decimal::from("3.141593"),
                   Decimal::from(amounts[(i + 1) % 5]).rounded(2), i, i % 3 ? Value("备注\t第" + std::to_string(i) + "行\\n") : Value()});
    }
    c.execute("insert into qxsz (x0, x1) values (?, ?)", {"基础资料", Value()});
    c.execute("insert into qxsz (x0, x1) values (?, ?)", {"Sales", "报表"});
    t.commit();
}

// The content of a database in a form that compares across engines; `rows[i]` belongs to
// `tables[i]`.
struct Snapshot {
    std::vector<std::string> tables;
    std::vector<std::vector<Row>> rows;
};

// Reads every table whole. Table names are lowered so that letter case makes no difference, but
// their order is kept as `tables()` gives it, so two snapshots match only if both connections list
// their tables alike.
Snapshot snapshot(Connection& c) {
    Snapshot s;
    for (auto& name : c.tables()) {
        s.tables.push_back(ascii_lower(name));
        auto rows = c.query("select * from " + c.quote_identifier(name)).rows;
        // Sorted here: the engines order nulls differently.
        auto key = [](const Row& row) {
            // One pair a field, compared from left to right: null (0) sorts before any value (1),
            // then the text decides byte by byte, whatever collation the engine uses.
            std::vector<std::pair<int, std::string>> k;
            for (auto& v : row) {
                std::string text = v.text();
                // Padding on the left makes numbers of different length sort by size: 7 gets 39
                // blanks and 10 gets 38, so 7 comes first, where plain text would put 10 first.
                // The `min` keeps the unsigned subtraction from wrapping on texts longer than 40.
                if (v.is_number()) text = std::string(40 - std::min<std::size_t>(40, text.size()), ' ') + text;
                k.emplace_back(v.is_null() ? 0 : 1, text);
            }
            return k;
        };
        std::sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) { return key(a) < key(b); });
        s.rows.push_back(std::move(rows));
    }
    return s;
}

// Sizes are asserted before anything is indexed. A failed ASSERT leaves only this function, so the
// calling test goes on with its next check.
void expect_same(const Snapshot& a, const Snapshot& b) {
    ASSERT_EQ(a.tables, b.tables);
    for (std::size_t t = 0; t < a.tables.size(); ++t) {
        ASSERT_EQ(a.rows[t].size(), b.rows[t].size()) << a.tables[t];
        for (std::size_t r = 0; r < a.rows[t].size(); ++r) {
            ASSERT_EQ(a.rows[t][r].size(), b.rows[t][r].size());
            for (std::size_t f = 0; f < a.rows[t][r].size(); ++f) {
                const Value& x = a.rows[t][r][f];
                const Value& y = b.rows[t][r][f];
                // The same value and the same text: 2.675 is 2.675, 1.50 is 1.50.
                EXPECT_EQ(x, y) << a.tables[t] << " row " << r << " field " << f << ": " << x.text() << " / " << y.text();
                EXPECT_EQ(x.text(), y.text()) << a.tables[t] << " row " << r << " field " << f;
            }
        }
    }
}

// Walks the tables of `a` only; a table that only `b` has shows up in `expect_same`, which the
// callers run first. Columns and indexes are compared by position; column names may differ in
// letter case, index names may not.
void expect_same_definitions(Connection& a, Connection& b) {
    for (auto& name : a.tables()) {
        auto da = a.table_def(name);
        auto db = b.table_def(name);
        ASSERT_TRUE(da && db) << name;
        ASSERT_EQ(da->columns.size(), db->columns.size()) << name;
        for (std::size_t i = 0; i < da->columns.size(); ++i) {
            EXPECT_TRUE(iequals(da->columns[i].name, db->columns[i].name));
            EXPECT_EQ(da->columns[i].type, db->columns[i].type) << name << "." << da->columns[i].name;
        }
        ASSERT_EQ(da->indexes.size(), db->indexes.size()) << name;
        for (std::size_t i = 0; i < da->indexes.size(); ++i) {
            auto& ia = da->indexes[i];
            auto& ib = db->indexes[i];
            EXPECT_EQ(ia.name, ib.name) << name;
            EXPECT_EQ(ia.unique, ib.unique) << ia.name;
            ASSERT_EQ(ia.columns.size(), ib.columns.size()) << ia.name;
            for (std::size_t k = 0; k < ia.columns.size(); ++k) EXPECT_TRUE(iequals(ia.columns[k], ib.columns[k])) << ia.name;
        }
    }
}

// Backs `source` up and restores it as a new database of `target`.
std::unique_ptr<Connection> copy_through_file(Connection& source, TestServer& target, const std::string& file) {
    write_backup(source, file);
    auto name = target.unique_name("restored");
    restore_database(target.server(), name, file, false);
    return target.connect(name);
}

// Each TEST_P below runs once for every engine value given to the suite's instantiation.
class EngineBackup : public morvantis::testing::EngineTest {
protected:
    // A new empty database of the test's server, its connection.
    std::unique_ptr<Connection> empty_database(const std::string& stem) {
        auto name = test_server->unique_name(stem);
        test_server->server().create_empty(name);
        return test_server->connect(name);
    }
};

TEST_P(EngineBackup, RoundTripsOnTheEngine) {
    TempFolder folder;
    auto source = empty_database("src");
    fill(*source);
    auto copy = copy_through_file(*source, *test_server, folder.path() + "/one.bak");
    expect_same(snapshot(*source), snapshot(*copy));
    expect_same_definitions(*source, *copy);
    // Checked against the declaration too: an index lost already when the source was made would be
    // missing on both sides and pass the comparison above.
    EXPECT_EQ(copy->table_def("xsdmx")->indexes, kLines.indexes);
    // The copy numbers on after the largest restored ID.
    EXPECT_EQ(copy->insert_row("xsdmx", {{"djbh", "new"}}), 1 + 24 * 3 + 1);
}

// What brings a database made from an earlier template up to it: only the
// named tables it lacks, whole, from the file; the others untouched.
TEST_P(EngineBackup, AddsOnlyTheNamedTablesTheDatabaseLacks) {
    TempFolder folder;
    auto source = empty_database("src");
    fill(*source);
    const std::string file = folder.path() + "/template.bak";
    write_backup(*source, file);

    // This database has `qxsz` with a row of its own and lacks `xsdmx`, so one call meets both a
    // table to make and one to leave alone.
    auto target = empty_database("old");
    target->create_table(kNoIdentity);
    target->execute("insert into qxsz (x0, x1) values ('mine', null)");
    const Snapshot kept = snapshot(*target);

    // A damaged row of a table to be made: nothing is made.
    std::string text;
    {
        // Binary both here and when writing, so that the damaged file differs from the good one in
        // the replaced date alone.
        std::ifstream in(file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string damaged_file = folder.path() + "/damaged.bak";
    {
        std::string damaged = text;
        // February 30 does not exist, but the field keeps its length and its tabs: 12 characters
        // out, 12 in. The date first occurs in the row i = 1, so the row before it is still good
        // when the bad one is reached.
        damaged.replace(damaged.find("\t2024-03-02\t"), 12, "\t2024-02-30\t");
        std::ofstream(damaged_file, std::ios::binary) << damaged;
    }
    EXPECT_THROW(add_missing_tables(*target, damaged_file, {"xsdmx"}), DbError);
    expect_same(kept, snapshot(*target));

    // Names match whatever their letter case, and the answer gives the name as `xsdmx`. A table
    // already there and a name the file does not have are passed over without an error.
    EXPECT_EQ(add_missing_tables(*target, file, {"XSDMX", "qxsz", "absent"}), std::vector<std::string>{"xsdmx"});
    const Snapshot made = snapshot(*target);
    ASSERT_EQ(made.tables.size(), 2u);
    // Added up so that the order of the tables does not matter: 25 rows from the file and the one
    // row `mine`. The file's two `qxsz` rows must not have come in.
    EXPECT_EQ(made.rows[0].size() + made.rows[1].size(), 25u + 1u);
    EXPECT_EQ(target->query("select x0 from qxsz").rows.size(), 1u);
    EXPECT_EQ(target->table_def("xsdmx")->indexes, kLines.indexes);
    // `je` is 2.68 where i % 5 is 4, that is for i = 4, 9, 14, 19 and 24.
    EXPECT_EQ(target->query("select count(*) from xsdmx where je = ?", {Decimal::from("2.68")}).rows[0][0].integer(), 5);
    // Made again: nothing to do.
    EXPECT_TRUE(add_missing_tables(*target, file, {"xsdmx", "qxsz"}).empty());
    expect_same(made, snapshot(*target));
    // The numbering of the added table goes on after its largest ID, 73, so the new row gets 74.
    // This comes last because it changes the table just compared.
    EXPECT_EQ(target->insert_row("xsdmx", {{"djbh", "new"}}), 1 + 24 * 3 + 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineBackup, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

// SQLite -> PostgreSQL -> SQLite, and PostgreSQL -> SQLite.
TEST(EngineBackupAcross, SqliteToPostgresqlAndBack) {
    // Tested before any server is set up, since the skip leaves the test at once.
    if (!morvantis::testing::postgresql_configured())
        GTEST_SKIP() << "MORVANTIS_TEST_PG_URI not set: PostgreSQL case skipped";
    TempFolder folder;
    TestServer sqlite("sqlite");
    TestServer postgresql("postgresql");

    auto name = sqlite.unique_name("src");
    sqlite.server().create_empty(name);
    auto original = sqlite.connect(name);
    fill(*original);
    auto on_pg = copy_through_file(*original, postgresql, folder.path() + "/sqlite.bak");
    // Taken from the PostgreSQL copy, not from the original, so `back` has been through both
    // engines and both files.
    auto back = copy_through_file(*on_pg, sqlite, folder.path() + "/pg.bak");

    auto expected = snapshot(*original);
    expect_same(expected, snapshot(*on_pg));
    expect_same(expected, snapshot(*back));
    expect_same_definitions(*original, *on_pg);
    expect_same_definitions(*original, *back);
    EXPECT_EQ(on_pg->table_def("xsdmx")->indexes, kLines.indexes);
    EXPECT_EQ(back->table_def("xsdmx")->indexes, kLines.indexes);
    // The inserts wait until all comparisons are done, as they add a row to each copy. Both must
    // number on from 73, whichever engine wrote the file.
    EXPECT_EQ(on_pg->insert_row("xsdmx", {{"djbh", "new"}}), 1 + 24 * 3 + 1);
    EXPECT_EQ(back->insert_row("xsdmx", {{"djbh", "new"}}), 1 + 24 * 3 + 1);
}

TEST(EngineBackupAcross, TemplateOnPostgresqlBacksUpAsOnSqlite) {
    if (!morvantis::testing::postgresql_configured())
        GTEST_SKIP() << "MORVANTIS_TEST_PG_URI not set: PostgreSQL case skipped";
    TestServer sqlite("sqlite");
    TestServer postgresql("postgresql");
    // Each engine makes its own database from the template, and the two are compared directly,
    // rows first and then definitions.
    auto on_sqlite = sqlite.connect(sqlite.create_from_template());
    auto on_pg = postgresql.connect(postgresql.create_from_template());
    expect_same(snapshot(*on_sqlite), snapshot(*on_pg));
    expect_same_definitions(*on_sqlite, *on_pg);
}

}  // namespace
