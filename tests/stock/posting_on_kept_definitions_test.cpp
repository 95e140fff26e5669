// A client keeps the definitions of the tables it posts to from one
// transaction to the next (on the server its next posting is sent on them
// before the server has answered anything). Whatever another client changes
// meanwhile, and however (the table rebuild from its field rows, the SQL
// box), is what the first client's next transaction reads and posts on; and
// its posting still waits for, and is refused by, another client's lockout
// of writers.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "admin/sql_command.h"
#include "metadata/table_rebuild.h"
#include "stock/posting_test_support.h"

using namespace morvantis;
using namespace morvantis::testing;
using namespace std::chrono_literals;

namespace {

class PostingOnKeptDefinitionsTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        other = test_server->connect(database);
        open_stock("总仓", "A1", "100", "2", "200");
        for (const char* number : {"C001", "C002", "C003"})
            make_document(kStockOut, number, "出仓单", "总仓", "2024-03-05", {{"A1", "5", "9", "45"}});
        // The first posting keeps the stock-out's tables as they are now.
        post_stock_document(c(), kStockOut, "C001");
    }
    void TearDown() override {
        db::set_writers_wait(3000ms);
        other.reset();
        PostingTest::TearDown();
    }

    // The lines table as this client's next transaction reads it.
    db::TableDef lines_in_next_transaction() {
        db::Transaction transaction(c());
        db::TableDef def = db::require_table_def(c(), "CCD2");
        transaction.commit();
        return def;
    }

    static bool indexed_alone(const db::TableDef& table, const std::string& column) {
        for (const db::IndexDef& index : table.indexes)
            if (index.columns == std::vector<std::string>{column}) return true;
        return false;
    }

    std::unique_ptr<db::Connection> other;
};

TEST_P(PostingOnKeptDefinitionsTest, ATableRebuiltByAnotherClientIsWhatTheNextPostingAndTransactionRead) {
    // The other client rebuilds the lines table, its rows kept: a column
    // added, a text made longer, and the brand, which a posting reads, gone.
    other->execute("update gridoption set fieldtype='VARCHAR(60)' where tablename='CCD2' and fieldname='bz'");
    other->execute("delete from gridoption where tablename='CCD2' and fieldname='pp'");
    other->execute(
        "insert into gridoption (xh, tablename, gridcaption, fieldname, fieldtype, vshow, appnull, onlyone, "
        "appreadonly) values (28, 'CCD2', '批号', 'ph', 'VARCHAR(24)', 1, 0, 0, 0)");
    metadata::rebuild_table(*other, *other, "CCD2", metadata::RebuildData::Keep);

    // Posted on the lines as they are now, not on the brand they had.
    EXPECT_EQ(post_stock_document(c(), kStockOut, "C002").ledger_rows, 1);
    EXPECT_EQ(balance("总仓", "A1"), "90.00 2.000000 180.00 0.00 0.00 10.00 20.00 2024-03-05");
    EXPECT_EQ(text_of("select count(*) from CCD2 where rzzt='已入帐' and cbdj=2"), "2");

    const db::TableDef lines = lines_in_next_transaction();
    EXPECT_EQ(lines.column("pp"), nullptr);
    ASSERT_NE(lines.column("ph"), nullptr);
    EXPECT_EQ(lines.column("ph")->type, db::ColumnType::text(24));
    EXPECT_EQ(lines.column("bz")->type, db::ColumnType::text(60));
}

TEST_P(PostingOnKeptDefinitionsTest, AnIndexOrALengthChangedThroughTheSqlBoxIsSeenByTheNextTransaction) {
    EXPECT_FALSE(indexed_alone(lines_in_next_transaction(), "bz"));
    admin::run_sql_command(*other, "create index ix_ccd2_note on CCD2 (bz)");
    EXPECT_TRUE(indexed_alone(lines_in_next_transaction(), "bz"));
    admin::run_sql_command(*other, "drop index ix_ccd2_note");
    EXPECT_FALSE(indexed_alone(lines_in_next_transaction(), "bz"));
    // On the server a text's length is its column's note: changed alone, it
    // leaves the table and its columns as they were.
    if (GetParam() == "postgresql") {
        admin::run_sql_command(*other, "comment on column CCD2.bz is 'varchar(80)'");
        EXPECT_EQ(lines_in_next_transaction().column("bz")->type, db::ColumnType::text(80));
    }
    post_stock_document(c(), kStockOut, "C002");
    EXPECT_EQ(balance("总仓", "A1"), "90.00 2.000000 180.00 0.00 0.00 10.00 20.00 2024-03-05");
}

// Another client changes in place a table that a posting reads or writes (a
// column's type, a column added), after this client's postings prepared
// their statements on it as it was: the next posting posts, once, with the
// right figures, as if nothing had changed.
TEST_P(PostingOnKeptDefinitionsTest, ATableChangedInPlaceByAnotherClientNeverFailsTheNextPosting) {
    std::vector<std::string> changes{"alter table spdamx add column ph varchar(20)",
                                     "alter table sptz add column ph varchar(20)",
                                     "alter table CCD2 add column ph varchar(20)"};
    // A type changed in place is the server's alone (the embedded engine's
    // tables are rebuilt, as above).
    if (GetParam() == "postgresql")
        changes.insert(changes.end(), {"alter table spdamx alter column xyje type numeric(22,2)",
                                       "alter table CCD2 alter column sl type numeric(22,2)",
                                       "alter table spdamx alter column xysl type numeric(24,2)"});
    int posted = 1;  // C001
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(changes[i]);
        const std::string before = "D" + std::to_string(2 * i), after = "D" + std::to_string(2 * i + 1);
        for (const std::string& number : {before, after})
            make_document(kStockOut, number, "出仓单", "总仓", "2024-03-05", {{"A1", "5", "9", "45"}});
        // Posted on the table as it is: its statements prepared.
        post_stock_document(c(), kStockOut, before);
        other->execute(changes[i]);
        try {
            EXPECT_EQ(post_stock_document(c(), kStockOut, after).ledger_rows, 1);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        posted += 2;
        EXPECT_FALSE(c().in_transaction());
    }
    const std::string out = std::to_string(5 * posted), left = std::to_string(100 - 5 * posted);
    EXPECT_EQ(balance("总仓", "A1"), left + ".00 2.000000 " + std::to_string(2 * (100 - 5 * posted)) +
                                         ".00 0.00 0.00 " + out + ".00 " + std::to_string(10 * posted) +
                                         ".00 2024-03-05");
    EXPECT_EQ(text_of("select count(*) from sptz where zy='出仓蓝单'"), std::to_string(posted));
    EXPECT_EQ(text_of("select count(*) from CCD2 where rzzt='已入帐' and cbdj=2"), std::to_string(posted));
}

TEST_P(PostingOnKeptDefinitionsTest, APostingWaitsForAnotherClientsLockoutOfWriters) {
    db::set_writers_wait(100ms);
    auto lockout = other->lock_out_other_writers(1000ms);
    ASSERT_TRUE(lockout);
    try {
        post_stock_document(c(), kStockOut, "C002");
        ADD_FAILURE() << "posted while writers were locked out";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::Busy);
        EXPECT_STREQ(e.what(), db::kWritersLockedOutMessage);
    }
    EXPECT_FALSE(c().in_transaction());
    EXPECT_EQ(text_of("select rzzt from CCD1 where dh='C002'"), "未入帐");
    EXPECT_EQ(balance("总仓", "A1"), "95.00 2.000000 190.00 0.00 0.00 5.00 10.00 2024-03-05");

    // Let in once the lockout ends while it waits, and posted once.
    db::set_writers_wait(5000ms);
    std::thread release([&] {
        std::this_thread::sleep_for(150ms);
        lockout.reset();
    });
    post_stock_document(c(), kStockOut, "C002");
    release.join();
    post_stock_document(c(), kStockOut, "C003");
    EXPECT_EQ(balance("总仓", "A1"), "85.00 2.000000 170.00 0.00 0.00 15.00 30.00 2024-03-05");
    EXPECT_EQ(text_of("select count(*) from sptz where zy='出仓蓝单'"), "3");
}

INSTANTIATE_TEST_SUITE_P(Engines, PostingOnKeptDefinitionsTest, EngineValues(), EngineName);

}  // namespace
