// Numbering with two clients at once: two connections each draw 500 numbers
// from one counter row, interleaved; no number is drawn twice, none is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/db/counter.h"
#include "common/text.h"
#include "support/test_databases.h"

using namespace morvantis;
using namespace morvantis::db;
using morvantis::testing::EngineDatabaseTest;

namespace {

class EngineCounter : public EngineDatabaseTest {
protected:
    void SetUp() override {
        EngineDatabaseTest::SetUp();
        c().create_table({"djbh", {{"ID", ColumnType::identity()}, {"djlx", ColumnType::text(20)},
                                   {"dqbh", ColumnType::integer()}}});
        c().execute("insert into djbh (djlx, dqbh) values (?, ?)", {"销售单", 0});
        c().execute("insert into djbh (djlx, dqbh) values (?, ?)", {"进货单", Value()});
    }
    Counter counter(const std::string& kind) { return {"djbh", "djlx", kind, "dqbh"}; }
};

TEST_P(EngineCounter, DrawsOneAfterAnother) {
    EXPECT_EQ(next_number(c(), counter("销售单")), 1);
    EXPECT_EQ(next_number(c(), counter("销售单")), 2);
    EXPECT_EQ(next_number(c(), counter("进货单")), 1);  // null counts as 0
    EXPECT_EQ(next_number(c(), counter("销售单 ")), 3);  // the key compares as text does
    try {
        next_number(c(), counter("没有"));
        FAIL() << "drew from a missing row";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::NotFound);
    }
    EXPECT_FALSE(c().in_transaction());
}

TEST_P(EngineCounter, ARolledBackDrawGivesTheNumberBack) {
    EXPECT_EQ(next_number(c(), counter("销售单")), 1);
    {
        Transaction outer(c());
        EXPECT_EQ(next_number(c(), counter("销售单")), 2);
    }
    EXPECT_EQ(next_number(c(), counter("销售单")), 2);
}

TEST_P(EngineCounter, TwoClientsDrawFiveHundredEachWithoutDuplicatesOrGaps) {
    constexpr int per_client = 500;
    auto first = test_server->connect(name);
    auto second = test_server->connect(name);
    std::vector<std::int64_t> drawn[2];
    std::string errors[2];
    std::atomic<int> ready{0};
    auto client = [&](int index, Connection* connection) {
        ready.fetch_add(1);
        while (ready.load() < 2) std::this_thread::yield();
        try {
            for (int i = 0; i < per_client; ++i) {
                drawn[index].push_back(next_number(*connection, counter("销售单")));
                // A short pause between documents, as a client has, so that the
                // other client gets its turns in between.
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        } catch (const std::exception& e) {
            errors[index] = e.what();
        }
    };
    std::thread a(client, 0, first.get());
    std::thread b(client, 1, second.get());
    a.join();
    b.join();
    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");
    ASSERT_EQ(drawn[0].size(), std::size_t(per_client));
    ASSERT_EQ(drawn[1].size(), std::size_t(per_client));

    // Each client's numbers rise; together they are exactly 1..1000.
    EXPECT_TRUE(std::is_sorted(drawn[0].begin(), drawn[0].end()));
    EXPECT_TRUE(std::is_sorted(drawn[1].begin(), drawn[1].end()));
    std::vector<int> owner(2 * per_client + 1, -1);
    for (int k = 0; k < 2; ++k) {
        for (auto n : drawn[k]) {
            ASSERT_GE(n, 1);
            ASSERT_LE(n, 2 * per_client);
            EXPECT_EQ(owner[n], -1) << "number " << n << " drawn twice";
            owner[n] = k;
        }
    }
    for (int n = 1; n <= 2 * per_client; ++n) EXPECT_NE(owner[n], -1) << "number " << n << " lost";
    // How the two clients' draws interleave is left to the engine: the
    // embedded engine's busy wait promises no fairness, and under load one
    // client may draw all its numbers while the other waits. Both start at
    // once (the barrier above), so the second waits on the first's lock
    // throughout: the draws above were made under contention either way.
    EXPECT_EQ(c().scalar("select dqbh from djbh where djlx = ?", {"销售单"}).integer(), 2 * per_client);
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineCounter, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
