#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <thread>

#include "common/text.h"
#include "forms/records/forms_error.h"
#include "forms/forms_test_support.h"
#include "metadata/gridoption.h"
#include "metadata/line_procedure.h"
#include "metadata/table_rebuild.h"
#include "support/concurrent_clients.h"

using namespace morvantis;
using namespace morvantis::forms;
using namespace morvantis::metadata;
using morvantis::testing::add_field_rows;
using morvantis::testing::FieldRow;

namespace {

// Two databases: the account set and a second one that plays the temporary
// database of backup and restore.
class TableRebuildTest : public morvantis::testing::FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        other = test_server->connect(test_server->create_from_template("temp"));
        // Group "G1": the lines table tcd2, its layout addtcd2 and the list lsda.
        add_field_rows(*connection, "lsda", morvantis::testing::list_rows("G1"));
        add_field_rows(*connection, "tcd2",
                       {{1, "单号", "dh", "VARCHAR(20)", true, std::nullopt, "", "G1"},
                        {2, "型号", "xh", "VARCHAR(30)", true, std::nullopt, "", "G1"},
                        {3, "数量", "sl", "NUMERIC(18,2)", true, "00", "", "G1"}});
        add_field_rows(*connection, "addtcd2",
                       {{1, "型号", "xh", "VARCHAR(30)", true, std::nullopt, "单据增加", "G1"},
                        {2, "数量", "sl", "NUMERIC(18,2)", true, "00", "单据增加", "G1"}});
        rebuild_table_group(*connection, *connection, "G1", "0000000");
    }
    std::vector<std::pair<std::int64_t, std::string>> ids_and_codes(db::Connection& c, const std::string& table,
                                                                    const std::string& column) {
        std::vector<std::pair<std::int64_t, std::string>> out;
        for (auto& row : c.query("select ID, " + column + " from " + table + " order by ID").rows)
            out.emplace_back(*row[0].integer(), row[1].text());
        return out;
    }
    std::unique_ptr<db::Connection> other;
};

TEST_P(TableRebuildTest, GroupRebuildMakesTablesWithIDAndChecksLayouts) {
    auto def = connection->table_def("lsda");
    ASSERT_TRUE(def);
    std::vector<std::string> names;
    for (auto& c : def->columns) names.push_back(ascii_lower(c.name));
    EXPECT_EQ(names, (std::vector<std::string>{"bm", "mc", "sl", "je", "dj", "rq", "id"}));  // hidden rows too
    EXPECT_TRUE(def->has_identity());
    EXPECT_EQ(def->column("sl")->type, db::ColumnType::decimal(18, 2));
    EXPECT_TRUE(connection->has_table("tcd2"));
    EXPECT_FALSE(connection->has_table("addtcd2"));

    // Rebuilding empties the group's tables.
    connection->execute("insert into tcd2 (dh, xh, sl) values ('1', 'A', 1)");
    rebuild_table_group(*connection, *connection, " G1 ", "0000000");
    EXPECT_EQ(connection->scalar("select count(*) from tcd2").integer(), 0);
    // A group without rows changes nothing.
    connection->execute("insert into tcd2 (dh, xh, sl) values ('1', 'A', 1)");
    rebuild_table_group(*connection, *connection, "no group", "0000000");
    EXPECT_EQ(connection->scalar("select count(*) from tcd2").integer(), 1);
}

TEST_P(TableRebuildTest, RebuildOfOneTableKeepsItsRowsAndIDs) {
    for (auto* code : {"A", "B", "C"}) connection->execute("insert into lsda (bm, sl) values (?, 2.5)", {code});
    connection->execute("delete from lsda where bm='A'");
    connection->create_index("lsda", {"", {"BM"}, true});
    connection->create_index("lsda", {"lsda_price", {"mc", "dj"}});
    auto before = ids_and_codes(*connection, "lsda", "bm");
    // A new column and a dropped one.
    connection->execute("delete from gridoption where tablename='lsda' and fieldname='dj'");
    add_field_rows(*connection, "lsda", {{7, "备注", "bz", "VARCHAR(40)"}});
    auto notices = rebuild_table(*connection, *connection, "lsda", RebuildData::Keep);
    EXPECT_EQ(ids_and_codes(*connection, "lsda", "bm"), before);
    EXPECT_EQ(connection->scalar("select sl from lsda where bm='C'").decimal(), Decimal::from("2.5"));
    EXPECT_FALSE(connection->table_def("lsda")->column("dj"));
    // The index of the remaining column stays (and still holds); the one
    // over the dropped column goes, and the operator is told.
    EXPECT_EQ(connection->table_def("lsda")->indexes, (std::vector<db::IndexDef>{{"ix_lsda_bm", {"bm"}, true}}));
    EXPECT_THROW(connection->execute("insert into lsda (bm) values ('b')"), db::DbError);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("lsda_price"), std::string::npos);
    EXPECT_NE(notices[0].find("dj"), std::string::npos);
    // New rows continue after the kept `ID`s.
    connection->execute("insert into lsda (bm) values ('D')");
    EXPECT_GT(*connection->scalar("select ID from lsda where bm='D'").integer(), before.back().first);
}

TEST_P(TableRebuildTest, FailuresAreReportedAndLeaveTheOldTables) {
    connection->execute("insert into lsda (bm) values ('keep')");
    // An unknown type and a bad field name: both reported, nothing dropped.
    add_field_rows(*connection, "lsda", {{7, "甲", "bz", "BLOB(9)"}, {8, "乙", "x;drop", "VARCHAR(5)"}});
    try {
        rebuild_table_group(*connection, *connection, "G1", "0000000");
        FAIL();
    } catch (const FormsError& e) {
        EXPECT_EQ(e.failures().size(), 2u);
    }
    EXPECT_THROW(rebuild_table(*connection, *connection, "lsda", RebuildData::Keep), FormsError);
    EXPECT_EQ(connection->scalar("select count(*) from lsda").integer(), 1);
    connection->execute("delete from gridoption where tablename='lsda' and xh>6");

    // A layout whose lines table lacks a column fails the group; the tables stay.
    connection->execute("insert into tcd2 (dh, xh, sl) values ('1', 'A', 1)");
    add_field_rows(*connection, "addtcd2", {{3, "备注", "bz", "VARCHAR(40)", true, std::nullopt, "单据增加", "G1"}});
    EXPECT_THROW(rebuild_table_group(*connection, *connection, "G1", "0000000"), FormsError);
    EXPECT_EQ(connection->scalar("select count(*) from tcd2").integer(), 1);
    EXPECT_EQ(connection->scalar("select count(*) from lsda").integer(), 1);

    EXPECT_THROW(create_table_from_gridoption(*connection, "no_rows"), FormsError);
    EXPECT_THROW(copy_table_rows(*connection, *other, "lsda", "missing", {}, "02"), FormsError);
    EXPECT_THROW(copy_table_rows(*connection, *other, "lsda", "lsda", {}, "03"), FormsError);
}

TEST_P(TableRebuildTest, GroupCopyKeepsIDsAndOrderIntoEmptyTablesAndAppendsWithNewOnes) {
    for (auto* code : {"A", "B", "C", "D"}) connection->execute("insert into lsda (bm) values (?)", {code});
    connection->execute("delete from lsda where bm in ('A', 'C')");  // gaps in the `ID`s
    connection->execute("insert into tcd2 (dh, xh, sl) values ('001', 'M', 1.25)");
    auto source_rows = ids_and_codes(*connection, "lsda", "bm");

    connection->create_index("lsda", {"", {"bm"}});
    // Backup: metadata first, then the group's objects and rows. The tables
    // new to the target take the source's indexes.
    other->execute("delete from gridoption");
    copy_table_rows(*connection, *other, "gridoption", "gridoption", {}, "02");
    rebuild_table_group(*connection, *other, "G1", "0000000");
    copy_table_group(*connection, *other, "G1", "02");
    EXPECT_EQ(ids_and_codes(*other, "lsda", "bm"), source_rows);
    EXPECT_EQ(other->scalar("select sl from tcd2").decimal(), Decimal::from("1.25"));
    EXPECT_EQ(other->table_def("lsda")->indexes, (std::vector<db::IndexDef>{{"ix_lsda_bm", {"bm"}, false}}));

    // Restore, overwrite: emptied tables take the backup's `ID`s again.
    connection->execute("insert into lsda (bm) values ('E')");
    copy_table_group(*other, *connection, "G1", "01");
    EXPECT_EQ(ids_and_codes(*connection, "lsda", "bm"), source_rows);

    // Restore, append: the rows come again with new `ID`s, in the source's order.
    copy_table_group(*other, *connection, "G1", "02");
    auto appended = ids_and_codes(*connection, "lsda", "bm");
    ASSERT_EQ(appended.size(), 4u);
    EXPECT_EQ(appended[2].second, "B");
    EXPECT_EQ(appended[3].second, "D");
    EXPECT_GT(appended[2].first, source_rows.back().first);
    // The line layout holds no rows and is passed over.
    EXPECT_EQ(connection->scalar("select count(*) from tcd2").integer(), 2);
}

TEST_P(TableRebuildTest, LargeTablesGoOverInChunksKeepingIDsAndOrder) {
    {
        db::Transaction transaction(*connection);
        for (int i = 0; i < 5003; ++i) connection->execute("insert into lsda (bm) values (?)", {std::to_string(i)});
        connection->execute("delete from lsda where bm in ('0', '4999', '5000')");
        transaction.commit();
    }
    connection->create_index("lsda", {"", {"bm"}});
    rebuild_table_group(*connection, *other, "G1", "0000000");
    copy_table_rows(*connection, *other, "lsda", "lsda", {" where bm<>?", {"7"}}, "02");
    auto copied = ids_and_codes(*other, "lsda", "bm");
    auto expected = ids_and_codes(*connection, "lsda", "bm");
    expected.erase(std::remove_if(expected.begin(), expected.end(), [](auto& r) { return r.second == "7"; }),
                   expected.end());
    EXPECT_EQ(copied.size(), 4999u);
    EXPECT_EQ(copied, expected);
    // The rows went in before the index was built again; it is there as it was.
    const std::vector<db::IndexDef> index{{"ix_lsda_bm", {"bm"}, false}};
    EXPECT_EQ(other->table_def("lsda")->indexes, index);

    // A unique index the rows break fails the copy and leaves the table
    // empty with its index, however late the index is built.
    other->execute("delete from lsda");
    other->execute("drop index ix_lsda_bm");
    other->create_index("lsda", {"ix_lsda_bm", {"bm"}, true});
    connection->execute("update lsda set bm=? where bm=?", {"1", "2"});
    EXPECT_THROW(copy_table_rows(*connection, *other, "lsda", "lsda", {}, "02"), FormsError);
    EXPECT_EQ(other->scalar("select count(*) from lsda").integer(), 0);
    EXPECT_EQ(other->table_def("lsda")->indexes, (std::vector<db::IndexDef>{{"ix_lsda_bm", {"bm"}, true}}));
}

TEST_P(TableRebuildTest, RestoreModeOneTakesOverTheBackupsMetadata) {
    other->execute("delete from gridoption");
    copy_table_rows(*connection, *other, "gridoption", "gridoption", {}, "02");
    // The backup's layout of lsda has a further field.
    add_field_rows(*other, "lsda", {{7, "备注", "bz", "VARCHAR(40)", true, std::nullopt, "", "G1"}});
    connection->create_index("lsda", {"lsda_name", {"mc"}});
    rebuild_table_group(*other, *connection, "G1", "1000000");
    EXPECT_TRUE(connection->table_def("lsda")->column("bz"));
    // The re-created table keeps the index it had.
    EXPECT_EQ(connection->table_def("lsda")->indexes, (std::vector<db::IndexDef>{{"lsda_name", {"mc"}, false}}));
    EXPECT_EQ(Layout::load(*connection, "lsda").size(), 7u);
    EXPECT_EQ(Layout::load(*connection, "addtcd2").size(), 2u);
    EXPECT_EQ(connection->scalar("select count(*) from gridoption where tablename='lsda'").integer(), 7);
}

TEST_P(TableRebuildTest, WorkTablesAreMadeWithoutIdentityUnderTheirStoredName) {
    connection->execute("delete from gridoption where tablename='yfktj'");  // the template's own rows
    add_field_rows(*connection, "YFKtj", {{1, "供应商", "gysbm", "VARCHAR(20)"}, {2, "余额", "ye", "NUMERIC(20,2)", false}});
    create_table_from_gridoption(*connection, "yfktj");
    auto def = connection->table_def("yfktj");
    ASSERT_TRUE(def);
    EXPECT_FALSE(def->has_identity());
    EXPECT_EQ(def->columns.size(), 2u);
    connection->execute("insert into yfktj values ('g', 1)");
    create_table_from_gridoption(*connection, "yfktj");
    EXPECT_EQ(connection->scalar("select count(*) from yfktj").integer(), 0);
}

// A row another client inserted in a transaction still open when a rebuild
// that keeps the rows, or a copy into the table, starts, and that it
// commits while the operation waits for it (on the server seen waiting),
// is in the table afterwards: the rebuild carries it over, the copy appends
// to it rather than taking its `ID`.
TEST_P(TableRebuildTest, RowsAnotherClientCommitsMeanwhileAreKept) {
    rebuild_table_group(*connection, *other, "G1", "0000000");
    connection->execute("insert into lsda (bm) values (?)", {"A"});
    struct Case {
        std::string operation;
        std::string database;  // where the other client writes lsda
        std::function<void()> run;
        std::vector<std::string> codes;  // lsda's afterwards, in `ID` order
    };
    const std::vector<Case> cases{
        {"copy into an empty table", other->database(),
         [&] { copy_table_rows(*connection, *other, "lsda", "lsda", {}, "02"); }, {"late", "A"}},
        {"rebuild keeping the rows", database,
         [&] { rebuild_table(*connection, *connection, "lsda", RebuildData::Keep); }, {"A", "late"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        auto theirs = test_server->connect(c.database);
        auto watcher = test_server->connect(c.database);
        std::string failure;
        {
            db::Transaction transaction(*theirs);
            theirs->execute("insert into lsda (bm) values (?)", {"late"});
            std::thread operation([&] {
                try {
                    c.run();
                } catch (const std::exception& e) {
                    failure = e.what();
                }
            });
            morvantis::testing::wait_for_blocked_session(*watcher);
            transaction.commit();
            operation.join();
        }
        EXPECT_EQ(failure, "");
        std::vector<std::string> codes;
        for (auto& [id, code] : ids_and_codes(*watcher, "lsda", "bm")) codes.push_back(code);
        EXPECT_EQ(codes, c.codes);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, TableRebuildTest, morvantis::testing::EngineValues(),
                         morvantis::testing::EngineName);

}  // namespace
