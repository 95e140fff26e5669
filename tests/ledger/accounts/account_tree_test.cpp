// The account tree as the chart window and the picker build it: node keys,
// texts and parents per class tab, the numbering that goes on from the whole
// chart, orphans on the top level, and the picker's three levels.
#include "ledger/accounts/account_tree.h"

#include <gtest/gtest.h>

#include "ledger/accounts/account_test_support.h"

namespace morvantis::testing {
namespace {

using namespace ledger;

// "key<parent_key:code" per node.
std::vector<std::string> shape(const std::vector<AccountNode>& nodes) {
    std::vector<std::string> out;
    for (auto& n : nodes) out.push_back(n.key + "<" + n.parent_key + ":" + n.code);
    return out;
}

TEST(AccountTree, NodeTextPadsTheCodeToTwentyCharacters) {
    EXPECT_EQ(account_node_text("101", "现金"), "101" + std::string(17, ' ') + "现金");
    EXPECT_EQ(account_node_text("12345678901234567890", "名"), "12345678901234567890名");
    EXPECT_EQ(account_node_text("101", ""), "101" + std::string(17, ' '));
    EXPECT_EQ(account_node_key(3, "12"), "girl212");
}

TEST(AccountTree, RowsHangUnderTheLastNodeOneLevelUp) {
    auto account = [](std::string code, std::optional<int> level) {
        Account a;
        a.code = std::move(code);
        a.name = "n";
        a.level = level;
        return a;
    };
    LevelCounters counters;
    auto nodes = build_account_nodes({account("102001", 2),  // no level-1 node yet: on the top level
                                      account("101", 1), account("101001", 2), account("201001", 2),
                                      account("201001001", 3), account("201001001001", 4), account("301", 1),
                                      account("301001001", 3),  // under the last level-2 node of the build
                                      account("401", 6), account("402", std::nullopt), account("403", 0)},
                                     counters, 5);
    EXPECT_EQ(shape(nodes), (std::vector<std::string>{
                                "girl11<:102001", "girl01<:101", "girl12<girl01:101001", "girl13<girl01:201001",
                                "girl21<girl13:201001001", "girl31<girl21:201001001001", "girl02<:301",
                                "girl22<girl13:301001001"}));
    EXPECT_EQ(counters.next, (std::array<int, 5>{3, 4, 3, 2, 1}));

    // The picker: three levels.
    LevelCounters picker;
    EXPECT_EQ(build_account_nodes({account("101", 1), account("101001", 2), account("101001001", 3),
                                   account("101001001001", 4)},
                                  picker, 3)
                  .size(),
              3u);
}

class AccountTreeTest : public AccountTest {};

TEST_P(AccountTreeTest, EachClassTabNumbersOnFromTheWholeChart) {
    use_chart({{"101", "现金"},
               {"102", "银行存款"},
               {"102001", "工商银行", 2},
               {"102001001", "基本户", 3},
               {"102001001001", "人民币", 4},
               {"202", "应付帐款", 1, "负债"},
               {"202001", "供应商", 2, "负债"},
               {"202001001", "甲", 3, "负债"},
               {"202001001001", "乙", 4, "负债"},
               {"321", "本年利润", 1, "权益"}});
    EXPECT_EQ(shape(build_tab_nodes(c(), 0, kChartTreeDepth)),
              (std::vector<std::string>{"girl01<:101", "girl02<:102", "girl11<girl02:102001", "girl21<girl11:102001001",
                                        "girl31<girl21:102001001001", "girl03<:202", "girl12<girl03:202001",
                                        "girl22<girl12:202001001", "girl32<girl22:202001001001", "girl04<:321"}));
    // 资产: counters 3 and 4 start again, the others go on.
    EXPECT_EQ(shape(build_tab_nodes(c(), 1, kChartTreeDepth)),
              (std::vector<std::string>{"girl05<:101", "girl06<:102", "girl13<girl06:102001", "girl21<girl13:102001001",
                                        "girl31<girl21:102001001001"}));
    // 负债: every counter goes on.
    auto liabilities = build_tab_nodes(c(), 2, kChartTreeDepth);
    EXPECT_EQ(shape(liabilities), (std::vector<std::string>{"girl05<:202", "girl13<girl05:202001",
                                                            "girl23<girl13:202001001", "girl33<girl23:202001001001"}));
    EXPECT_EQ(liabilities[0].text, "202" + std::string(17, ' ') + "应付帐款");
    EXPECT_EQ(liabilities[0].name, "应付帐款");
    EXPECT_EQ(build_tab_nodes(c(), 3, kChartTreeDepth).size(), 1u);
    EXPECT_TRUE(build_tab_nodes(c(), 4, kChartTreeDepth).empty());  // 成本: no account
    // The picker's tree stops at the third level.
    EXPECT_EQ(build_tab_nodes(c(), 0, kPickerTreeDepth).size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Engines, AccountTreeTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
