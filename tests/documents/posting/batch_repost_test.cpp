// The batch re-post through the driver: the posted documents in number
// order, each held against its header warehouse's stock, the covered ones
// posted once more, a short or failing one left as it was while the run
// goes on.
#include <gtest/gtest.h>

#include <stdexcept>

#include "documents/posting/batch_repost.h"
#include "stock/posting_test_support.h"

namespace morvantis::testing {
namespace {

class BatchRepostTest : public PostingTest {};

TEST_P(BatchRepostTest, PostsTheCoveredDocumentsAgainAndGoesOnPastTheOthers) {
    set_balance("总仓", "A1", "16", "5", "80");
    for (const char* dh : {"C3", "C1", "C2"}) {
        make_document(kStockOut, dh, "出仓单", "总仓", "2024-02-01", {{"A1", "2", "9", "18"}});
        post_stock_document(c(), kStockOut, dh);
    }
    // The stock that counts is the header warehouse's, which the posting issues from.
    c().execute("update CCD2 set ck = '门市' where dh = 'C3'");
    make_document(kStockOut, "C0", "出仓单", "总仓", "2024-02-01", {{"A1", "2", "9", "18"}});  // not posted
    make_document(kStockOut, "C4", "出仓单", "总仓", "2024-02-01", {{"A1", "50", "9", "450"}, {"B2", "1", "9", "9"}},
                  "已入帐");  // posted elsewhere, now short
    auto ledger_rows = [&](const char* dh) {
        return c().scalar("select count(*) from sptz where dh = ?", {dh}).integer().value_or(-1);
    };

    std::vector<std::string> started;
    std::vector<std::string> told;
    documents::BatchRepostCalls calls{[&](const std::string& dh) {
                                          started.push_back(dh);
                                          if (dh == "C2") throw std::runtime_error("读不出");
                                      },
                                      [&](const std::string& message) { told.push_back(message); },
                                      {}, [] { return true; }};
    EXPECT_EQ(documents::repost_covered_documents(c(), kStockOut, "张三", calls), "C3");

    EXPECT_EQ(started, (std::vector<std::string>{"C1", "C2", "C3", "C4"}));
    // Each posted document's own message (its voucher found nothing to book) in its place.
    EXPECT_EQ(told, (std::vector<std::string>{"无数据转入记帐凭证？", "出仓单C2批量入帐失败,该单据没有改动:\n读不出",
                                              "无数据转入记帐凭证？", "库存不足！型号：A1的库存为：6.00",
                                              "型号：B2在仓库:总仓 没有进销记录！"}));
    EXPECT_EQ(balance("总仓", "A1").substr(0, 4), "6.00");
    EXPECT_EQ(ledger_rows("C1"), 2);
    EXPECT_EQ(ledger_rows("C2"), 1);
    EXPECT_EQ(ledger_rows("C3"), 2);
    EXPECT_EQ(ledger_rows("C4"), 0);
    EXPECT_EQ(*stored_posting_state(c(), kStockOut, "C0"), "未入帐");

    // A kind that does not post to stock has nothing to re-post.
    EXPECT_EQ(documents::repost_covered_documents(c(), *kinds::find_document_kind("采购单"), "张三", calls), "");
}

INSTANTIATE_TEST_SUITE_P(Engines, BatchRepostTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
