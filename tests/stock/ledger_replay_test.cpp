// After any mix of postings and unpostings, the ledger of every goods item
// in every warehouse, replayed in posting order by the balance rules, ends
// on the stored balance: the posting and the replay use one set of rules.
#include "stock/posting_test_support.h"
#include "stock/stock_posting.h"

namespace morvantis::testing {
namespace {

using namespace stock;

class LedgerReplayTest : public PostingTest {};

TEST_P(LedgerReplayTest, AMixOfEveryKindReplaysToTheStoredBalances) {
    open_stock("总仓", "A1", "10", "10", "100");
    open_stock("总仓", "B2", "20", "2.5", "50");
    open_stock("分仓", "A1", "4", "12", "48");
    auto answer = [](const std::string&) -> std::optional<std::string> { return "6"; };

    make_document(kStockIn, "J1", "入库单", "总仓", "2024-03-01", {{"A1", "5", "13", "65"}, {"C3", "3", "7", "21"}});
    post_stock_document(c(), kStockIn, "J1");
    // A goods item without stock: its cost is asked and recorded.
    make_document(kStockOut, "C1", "出仓单", "总仓", "2024-03-02", {{"A1", "4", "20", "80"}, {"N1", "2", "9", "18"}});
    post_stock_document(c(), kStockOut, "C1", answer);
    // A transfer priced off the source's cost, and damage at its amount.
    make_transfer("T1", "总仓", "分仓", "2024-03-03", {{"A1", "6", "11", "66"}, {"B2", "4", "2.5", "10"}});
    post_stock_document(c(), kTransfer, "T1");
    make_document(kDamage, "P1", "", "分仓", "2024-03-04", {{"A1", "2", "12.5", "25"}});
    post_stock_document(c(), kDamage, "P1");
    make_document(kAssembly, "Z1", "", "总仓", "2024-03-05", {{"B2", "3", "3", "9"}, {"C3", "1", "8", "8"}}, "未入帐",
                  TestProduct{"X1", "1", "30", "30"});
    post_stock_document(c(), kAssembly, "Z1");
    make_document(kSplit, "F1", "", "总仓", "2024-03-06", {{"Q1", "1", "20", "20"}, {"Q2", "2", "5", "10"}}, "未入帐",
                  TestProduct{"X1", "1", "30", "30"});
    post_stock_document(c(), kSplit, "F1");
    // Owed stock, then covered by a receipt.
    make_document(kStockOut, "C4", "出仓单", "总仓", "2024-03-07", {{"N1", "3", "9", "27"}});
    post_stock_document(c(), kStockOut, "C4", answer);
    make_document(kStockIn, "J2", "入库单", "总仓", "2024-03-08", {{"N1", "5", "8", "40"}});
    post_stock_document(c(), kStockIn, "J2");
    make_document(kStockOut, "C5", "退货单", "总仓", "2024-03-09", {{"A1", "-1", "20", "-20"}});
    post_stock_document(c(), kStockOut, "C5");

    // Unpostings, in another order than the postings, and a re-post.
    unpost_stock_document(c(), kStockOut, "C1");
    unpost_stock_document(c(), kTransfer, "T1");
    unpost_stock_document(c(), kAssembly, "Z1");
    unpost_stock_document(c(), kDamage, "P1");
    repost_stock_document_quietly(c(), kStockOut, "C4", answer);
    post_stock_document(c(), kTransfer, "T1");
    unpost_stock_document(c(), kSplit, "F1");

    auto pairs = c().query("select ck, xh from spdamx order by id");
    ASSERT_GE(pairs.rows.size(), 9u);
    for (auto& pair : pairs.rows) {
        std::string ck = pair[0].text(), xh = pair[1].text();
        SCOPED_TRACE(ck + " " + xh);
        EXPECT_EQ(replayed_balance(ck, xh), stored_figures(ck, xh));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, LedgerReplayTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
