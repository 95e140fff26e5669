// The stock book's lock on the server, between two clients: it keeps the
// writers of the stock book one after another, and keeps waiting neither
// the server's own upkeep of the stock tables nor a write of a balance row
// made outside the stock book, which is not lost either.
//
// The second client gives up a wait for a lock after a moment (its
// lock_timeout), so that a wait shows as a failure, not as time.
#include <memory>
#include <string>

#include "platform/db/errors.h"
#include "stock/posting_test_support.h"

namespace morvantis::testing {
namespace {

class StockBookLockTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        if (GetParam() != "postgresql") GTEST_SKIP() << "the server's locks between sessions";
        open_stock("总仓", "A1", "10", "2", "20");
        open_stock("总仓", "B1", "10", "2", "20");
    }

    // Another client of the account set whose wait for a lock fails after
    // a moment (DbError Busy).
    std::unique_ptr<db::Connection> impatient_client() {
        auto client = test_server->connect(name);
        client->execute("set lock_timeout = '500ms'");
        return client;
    }

    // A stock-out of `quantity` (a whole number) of `goods` at 2.
    void make_stock_out(const std::string& number, const std::string& goods, int quantity) {
        make_document(kStockOut, number, "出仓单", "总仓", "2024-03-05",
                      {{goods, std::to_string(quantity), "2", std::to_string(2 * quantity)}});
    }
};

// A vacuum's lock on the stock tables (the strength the server's autovacuum
// takes) held while a client posts, and a vacuum of the balances while a
// posting is under way: neither waits for the other.
TEST_P(StockBookLockTest, PostingsAndTheServersVacuumOfTheStockTablesDoNotWaitForEachOther) {
    make_stock_out("C001", "A1", 1);
    make_stock_out("C002", "A1", 2);
    auto upkeep = test_server->connect(name);
    auto poster = impatient_client();
    {
        db::Transaction vacuum_lock(*upkeep);
        upkeep->execute("lock table spdamx, sptz in share update exclusive mode");
        EXPECT_NO_THROW(post_stock_document(*poster, kStockOut, "C001"));
    }
    auto vacuum = impatient_client();
    post_stock_document(c(), kStockOut, "C002", {}, [&] { EXPECT_NO_THROW(vacuum->execute("vacuum spdamx")); });
    EXPECT_EQ(balance("总仓", "A1"), "7.00 2.000000 14.00 0.00 0.00 3.00 6.00 2024-03-05");
    EXPECT_EQ(text_of("select count(*) from sptz where dh in ('C001', 'C002')"), "2");
}

// Writers of the stock book still run one after another, whatever goods
// they move: a second posting waits for the first's transaction.
TEST_P(StockBookLockTest, AStockBookWriterWaitsForAnothersWhateverGoodsItMoves) {
    make_stock_out("C001", "A1", 1);
    make_stock_out("C002", "B1", 1);
    auto second = impatient_client();
    post_stock_document(c(), kStockOut, "C001", {}, [&] {
        EXPECT_THROW(post_stock_document(*second, kStockOut, "C002"), db::DbError);
    });
    post_stock_document(*second, kStockOut, "C002");
    EXPECT_EQ(text_of("select string_agg(dh || ' ' || xh, ', ' order by id) from sptz where dh is not null"),
              "C001 A1, C002 B1");
    EXPECT_EQ(balance("总仓", "B1"), "9.00 2.000000 18.00 0.00 0.00 1.00 2.00 2024-03-05");
}

// A client that writes a balance row the posting moves, not through the
// stock book (the SQL box), between the posting's read of the row and its
// write: its write waits for the posting's end, and both count.
TEST_P(StockBookLockTest, AWriteOfABalanceOutsideTheStockBookIsNotLostBesideAPosting) {
    make_stock_out("C001", "A1", 3);
    auto other = impatient_client();
    auto outside_write = [&] {
        other->execute("update spdamx set xysl = xysl + 5 where ck=? and xh=?", {"总仓", "A1"});
    };
    bool waited = false;
    post_stock_document(c(), kStockOut, "C001", {}, [&] {
        try {
            outside_write();
        } catch (const db::DbError&) {
            waited = true;
        }
    });
    if (waited) outside_write();
    EXPECT_EQ(balance("总仓", "A1"), "12.00 2.000000 14.00 0.00 0.00 3.00 6.00 2024-03-05");
}

INSTANTIATE_TEST_SUITE_P(Engines, StockBookLockTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
