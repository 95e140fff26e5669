// The pull of an order into a stock-in document, without its window: the
// receiving lines rewritten in one transaction under the posting-state lock,
// the header values handed back, the order marked complete.
#include <gtest/gtest.h>

#include "common/text.h"
#include "forms/records/document_pull.h"
#include "kinds/document_kinds.h"
#include "support/account_set_test.h"

namespace morvantis::testing {
namespace {

using namespace forms;

// Each test starts from order P1 with two open lines and unposted stock-in document J1, whose two
// lines differ only in whether the brand is filled. pull() runs the operation, and
// receiving_lines() turns J1's lines into one string, so a single comparison shows lines lost,
// added or moved.
class OrderPullTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        c().insert_row("cgd1", {{"dh", "P1"}, {"gysbm", "G01"}, {"gysmc", "华美"}, {"djzt", "未完成"}});
        purchase_line("AB-1", 10);
        purchase_line("CD-2", 20);
        c().insert_row("JCD1", {{"dh", "J1"}, {"rzzt", "未入帐"}});
        // The brand is only spaces, which makes this a blank line although it has a model, so a
        // successful pull removes it.
        c().insert_row("JCD2", {{"dh", "J1"}, {"xh", "ZZ-9"}, {"pp", "  "}});
        // This line shares the brand LUX with the order's lines. The unique index in the refusal
        // test depends on that.
        c().insert_row("JCD2", {{"dh", "J1"}, {"xh", "KEEP"}, {"pp", "LUX"}, {"sl", 1}});
    }
    void purchase_line(const std::string& xh, int sl) {
        c().insert_row("cgd2", {{"dh", "P1"}, {"xh", xh}, {"pp", "LUX"}, {"sl", sl}, {"dj", 2}, {"je", 2 * sl},
                                {"gysmc", "华美"}, {"djzt", "未完成"}});
    }
    // Reading by ID makes insertion order part of the result. A line without a source order leaves
    // a space before its semicolon, as in "KEEP 1 ;".
    std::string receiving_lines() {
        std::string lines;
        for (auto& row : c().query("select xh, sl, ydh from JCD2 where dh='J1' order by ID").rows)
            lines += trim(row[0].text()) + " " + row[1].decimal_or_zero().fixed(0) + " " + trim(row[2].text()) + ";";
        return lines;
    }
    PullResult pull(const std::string& source = "P1") {
        return pull_order_lines(c(), {{2024, 3, 15}, "张三"}, kind, "J1", 30, "cgd", source);
    }

    const kinds::DocumentKind& kind = *kinds::find_document_kind("进仓单");
};

TEST_P(OrderPullTest, AppendsEveryOrderLineInPlaceOfTheBlankOnesAndHandsBackTheHeader) {
    // The default '#WORKNAME' comes back as 张三, the name pull() passes in, in the header write at
    // index 1.
    c().execute("insert into comparetable (tablename, Ctablename, xh, fieldname, xzfieldname, Cxh, mr_data) "
                "values ('JCD1', 'cgd', 2, 'zdr', null, 0, '#WORKNAME')");
    PullResult result = pull();
    ASSERT_EQ(result.outcome, PullOutcome::Pulled) << result.failure;
    // ZZ-9 is gone, KEEP stays first without a source number, and both order lines follow in order
    // sequence, marked P1.
    EXPECT_EQ(receiving_lines(), "KEEP 1 ;AB-1 10 P1;CD-2 20 P1;");
    std::vector<std::pair<int, std::string>> header;
    for (auto& write : result.header_writes) header.emplace_back(write.index, write.text);
    EXPECT_EQ(header, (std::vector<std::pair<int, std::string>>{
                          {1, "张三"}, {2, "入库单"}, {3, "正常入库"}, {4, "G01"}, {5, "华美"}, {15, "P1"}}));
    // The header is the window's to store.
    EXPECT_TRUE(c().scalar("select gysbm from JCD1 where dh='J1'").is_null());

    // Completing the order is a call of its own, made after the pull, and it covers the header as
    // well as both lines.
    complete_source_order(c(), "cgd", "P1");
    EXPECT_EQ(c().scalar("select count(*) from cgd2 where dh='P1' and djzt='已完成'").integer(), 2);
    EXPECT_EQ(trim(c().scalar("select djzt from cgd1 where dh='P1'").text()), "已完成");
}

TEST_P(OrderPullTest, RefusedPullsChangeNothing) {
    const std::string before = receiving_lines();

    EXPECT_EQ(pull("P9").outcome, PullOutcome::NoSource);
    c().execute("delete from cgd1 where dh='P1'");
    EXPECT_EQ(pull().outcome, PullOutcome::NoSource);  // lines without their header
    EXPECT_EQ(receiving_lines(), before);

    // The header has to exist again, or the next pull would end at NoSource before it writes a
    // line.
    c().insert_row("cgd1", {{"dh", "P1"}, {"djzt", "未完成"}});
    // The first pulled line repeats the brand of the line kept: the delete is undone too.
    c().execute("create unique index jcd2_once on JCD2 (dh, pp)");
    // The index could be built because J1's two lines differ in brand, blank against LUX.
    // Inserting AB-1 then repeats the pair J1 and LUX.
    PullResult failed = pull();
    EXPECT_EQ(failed.outcome, PullOutcome::Failed);
    EXPECT_FALSE(failed.failure.empty());
    EXPECT_TRUE(failed.header_writes.empty());
    EXPECT_EQ(receiving_lines(), before);

    // With the index gone, the posting state is the one remaining reason to refuse.
    c().execute("drop index jcd2_once");
    c().execute("update JCD1 set rzzt='已入帐' where dh='J1'");
    PullResult posted = pull();
    EXPECT_EQ(posted.outcome, PullOutcome::Posted);
    EXPECT_TRUE(posted.header_writes.empty());
    EXPECT_EQ(receiving_lines(), before);
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderPullTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
