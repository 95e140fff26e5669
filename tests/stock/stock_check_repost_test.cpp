// The stock check of stock-out lines and the quiet re-post of posted
// stock-out documents that the batch re-post runs.
#include "stock/posting_test_support.h"
#include "stock/stock_check.h"
#include "stock/stock_posting.h"

namespace morvantis::testing {
namespace {

using namespace stock;

class StockCheckTest : public PostingTest {};

TEST_P(StockCheckTest, MessagesForMissingAndShortStock) {
    set_balance("总仓", "A1", "10", "5", "50");
    set_balance("总仓", "B2", "3.5", "5", "17.5");
    c().execute("insert into spdamx (ck, xh) values ('门市', 'E5')");
    std::vector<StockNeed> needs{
        {"总仓", "A1", Decimal(6)},             // covered
        {"总仓", "A1", Decimal(6)},             // covered too: each line against the whole balance
        {" 总仓 ", "a1", Decimal(10)},          // exactly what there is, found trimmed and in any case
        {"总仓", "B2", Decimal::from("3.51")},  // short
        {"门市", "A1", Decimal(1)},             // no row in that warehouse
        {"总仓", "", Decimal(0)},               // a blank line has no row either
        {"门市", "E5", Decimal(1)},             // a row without a quantity holds nothing
        {"总仓", "B2", Decimal(-2)},            // a return line is covered
    };
    EXPECT_EQ(check_stock(c(), needs), (std::vector<std::string>{
                                           "库存不足！型号：B2的库存为：3.50",
                                           "型号：A1在仓库:门市 没有进销记录！",
                                           "型号：在仓库:总仓 没有进销记录！",
                                           "库存不足！型号：E5的库存为：0.00",
                                       }));
    EXPECT_TRUE(check_stock(c(), {}).empty());
}

// All needs are read in one statement: a pair with two balance rows is
// still checked against its first by ID, and a short line names the goods
// as that row spells it.
TEST_P(StockCheckTest, FirstBalanceRowOfAPairAndItsSpelling) {
    set_balance("总仓", "A1", "2", "5", "10");
    set_balance("总仓", "a1", "100", "5", "500");
    set_balance("门市", "A1", "50", "5", "250");
    EXPECT_EQ(check_stock(c(), {{"总仓", "a1", Decimal(3)}, {"门市", "a1", Decimal(3)}, {"总仓", "A1", Decimal(2)}}),
              (std::vector<std::string>{"库存不足！型号：A1的库存为：2.00"}));
}

TEST_P(StockCheckTest, LineNeedsOfAStockOutDocument) {
    make_document(kStockOut, "C1", "出仓单", "总仓", "2024-01-01",
                  {{"A1", "2", "9", "18"}, {"B2", "1.5", "9", "13.5", "门市"}});
    c().execute("insert into CCD2 (dh, ck) values ('C1', '总仓')");
    auto needs = line_stock_needs(c(), kStockOut, "C1");
    ASSERT_EQ(needs.size(), 3u);
    EXPECT_EQ(needs[0].warehouse, "总仓");
    EXPECT_EQ(needs[0].goods, "A1");
    EXPECT_EQ(needs[0].quantity, Decimal(2));
    EXPECT_EQ(needs[1].warehouse, "门市");
    EXPECT_EQ(needs[1].quantity, Decimal::from("1.5"));
    EXPECT_EQ(needs[2].goods, "");
    EXPECT_EQ(needs[2].quantity, Decimal(0));
    // The save checks every line against the header's warehouse.
    needs = line_stock_needs(c(), kStockOut, "C1", std::string("总仓"));
    EXPECT_EQ(needs[1].warehouse, "总仓");
    EXPECT_TRUE(line_stock_needs(c(), kStockOut, "C9").empty());
}

class QuietRepostTest : public PostingTest {};

// The batch walks the posted stock-out documents in number order: checks
// each one's lines against their own warehouses, skips the short ones and
// posts the others once more.
TEST_P(QuietRepostTest, PostedStockOutsArePostedOnceMore) {
    set_balance("总仓", "A1", "16", "5", "80");
    std::vector<std::vector<std::int64_t>> lines;
    for (const char* dh : {"C3", "C1", "C2"}) {
        lines.push_back(make_document(kStockOut, dh, "出仓单", "总仓", "2024-02-01", {{"A1", "2", "9", "18"}}));
        post_stock_document(c(), kStockOut, dh);
    }
    make_document(kStockOut, "C0", "出仓单", "总仓", "2024-02-01", {{"A1", "2", "9", "18"}});  // not posted
    make_document(kStockOut, "C4", "出仓单", "总仓", "2024-02-01", {{"A1", "50", "9", "450"}, {"B2", "1", "9", "9"}},
                  "已入帐");  // posted elsewhere, now short
    EXPECT_EQ(balance("总仓", "A1"), "10.00 5.000000 50.00 0.00 0.00 6.00 30.00 2024-02-01");
    c().execute("update CCD2 set cbdj=0");
    c().execute("update CCD1 set cbje=0");
    int ledger_before = static_cast<int>(ledger().size());

    std::vector<std::string> on_hand;
    std::vector<std::string> messages;
    auto documents = posted_documents(c(), kStockOut);
    EXPECT_EQ(documents, (std::vector<std::string>{"C1", "C2", "C3", "C4"}));
    for (auto& dh : documents) {
        on_hand.push_back(text_of("select xysl from spdamx where xh='A1'"));
        auto found = check_stock(c(), line_stock_needs(c(), kStockOut, dh));
        messages.insert(messages.end(), found.begin(), found.end());
        if (found.empty()) repost_stock_document_quietly(c(), kStockOut, dh);
    }
    EXPECT_EQ(on_hand, (std::vector<std::string>{"10.00", "8.00", "6.00", "4.00"}));
    EXPECT_EQ(messages,
              (std::vector<std::string>{"库存不足！型号：A1的库存为：4.00", "型号：B2在仓库:总仓 没有进销记录！"}));
    EXPECT_EQ(balance("总仓", "A1"), "4.00 5.000000 20.00 0.00 0.00 12.00 60.00 2024-02-01");
    auto rows = ledger();
    EXPECT_EQ(static_cast<int>(rows.size()), ledger_before + 3);
    EXPECT_EQ(rows.back(),
              "出仓蓝单 总仓 C3 A1 2.00 9.000000 18.00 0.00 0.000000 0.00 #" + std::to_string(lines[0][0]));
    for (const char* dh : {"C1", "C2", "C3"}) {
        EXPECT_EQ(text_of("select cbje from CCD1 where dh=?", {dh}), "10.00") << dh;
        EXPECT_EQ(text_of("select cbdj from CCD2 where dh=?", {dh}), "5.000000") << dh;
        EXPECT_EQ(text_of("select rzzt from CCD2 where dh=?", {dh}), "已入帐") << dh;
    }
    // The skipped document and the unposted one are as they were.
    EXPECT_EQ(text_of("select cbje from CCD1 where dh='C4'"), "0.00");
    EXPECT_EQ(*stored_posting_state(c(), kStockOut, "C0"), "未入帐");
}

TEST_P(QuietRepostTest, AReturnGetsItsRedRowsAndAZeroCostIsAsked) {
    set_balance("总仓", "A1", "4", "0", "0");
    make_document(kStockOut, "C1", "退货单", "总仓", "2024-02-03", {{"A1", "-1", "9", "-9"}}, "已入帐");
    std::vector<std::string> asked;
    auto result = repost_stock_document_quietly(c(), kStockOut, "C1", [&](const std::string& model) {
        asked.push_back(model);
        return std::optional<std::string>("12.5");
    });
    EXPECT_EQ(asked, std::vector<std::string>{"A1"});
    EXPECT_EQ(result.cost_total, Decimal::from("-12.50"));
    EXPECT_EQ(balance("总仓", "A1"), "5.00 12.500000 62.50 0.00 0.00 -1.00 -12.50 2024-02-03");
    ASSERT_EQ(ledger().size(), 1u);
    EXPECT_TRUE(ledger()[0].starts_with("出仓红单 总仓 C1 A1 -1.00 9.000000 -9.00")) << ledger()[0];
    EXPECT_EQ(*stored_posting_state(c(), kStockOut, "C1"), "已入帐");
}

INSTANTIATE_TEST_SUITE_P(Engines, StockCheckTest, EngineValues(), EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, QuietRepostTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
