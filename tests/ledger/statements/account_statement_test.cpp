// The expense, non-operating and other receivables and payables statements
// over small charts: which accounts make rows, which formula each figure
// takes, the totals, and the evaluator's messages handed back.
#include <gtest/gtest.h>

#include "ledger/statements/account_statements.h"
#include "ledger/statements/statement_test_support.h"
#include "support/test_databases.h"

namespace morvantis::testing {
namespace {

using ledger::statements::refresh_expense_statement;
using ledger::statements::refresh_non_operating_statement;
using ledger::statements::refresh_other_payables;
using ledger::statements::refresh_other_receivables;

using Rows = std::vector<std::vector<std::string>>;

// Adds nothing to StatementTest but a suite name of its own, which the TEST_P cases and the
// instantiation at the end must share.
class AccountStatementTest : public StatementTest {};

// E1 is x3 - x5. 551 holds two sub-accounts; 601 is no expense account;
// 5561 lies in the group 556 without being a level-1 account.
const std::vector<ChartAccount> kExpenseChart{
    {"517", "经营费用", "损益", {"0", "0", "10", "0", "0", "0"}, 1},
    {"551", "管理费用", "损益", {"0", "0", "100", "0", "40", "0"}, 1},
    {"551001", "办公费", "损益", {"0", "0", "30", "0", "0", "0"}, 2},
    {"551002", "差旅费", "损益", {"0", "0", "20", "0", "5", "0"}, 2},
    {"5561", "福利费", "损益", {"0", "0", "7", "0", "0", "0"}, 1},
    {"601", "其他业务", "损益", {"0", "0", "99", "0", "0", "0"}, 1},
};

// 551 is its own movement plus that of its sub-accounts: (100 - 40) + 30 + (20 - 5) = 105. The
// total takes 517 and 551 alone, 10 + 105 = 115: adding 551001 and 551002 would count their 45
// twice, and 5561 keeps its row of 7 but stays out of the total. 601 gets no row.
TEST_P(AccountStatementTest, ExpenseStatementTotalsTheLevelOneAccountsOnly) {
    set_chart(kExpenseChart);
    std::vector<std::string> progress;
    auto outcome = refresh_expense_statement(c(), [&](const std::string& text) { progress.push_back(text); });
    // Reading by ID checks the order of writing too: the rows come by account code, each
    // sub-account after its parent.
    EXPECT_EQ(rows_of("select 项目, 科目代码, 金额, 金额公式 from 费用表 order by ID"),
              (Rows{{"经营费用", "517", "10", "E1K517"},
                    {"管理费用", "551", "105", "E1K551"},
                    {"办公费", "551001", "30", "E1K551001"},
                    {"差旅费", "551002", "15", "E1K551002"},
                    {"福利费", "5561", "7", "E1K5561"}}));
    ASSERT_EQ(outcome.totals.size(), 1u);
    EXPECT_EQ(outcome.totals[0].caption, "合计：");
    EXPECT_EQ(outcome.totals[0].value, Decimal(115));
    EXPECT_EQ(outcome.done_message, "费用表重建完成!");
    EXPECT_EQ(progress.front(), "系统正在重建:经营费用的数据,请稍侯....");
    EXPECT_EQ(progress.back(), "系统正在统计数据,请稍侯....");
    // One text for each of the five rows and one for the totals step.
    EXPECT_EQ(progress.size(), 6u);
}

TEST_P(AccountStatementTest, ExpenseStatementWithoutExpenseAccountsIsEmptyWithAZeroTotal) {
    set_chart({{"601", "其他业务", "损益", {"0", "0", "99", "0", "0", "0"}, 1}});
    // A row left by an earlier refresh has to go even when no new row takes its place.
    c().execute("insert into 费用表 (项目, 科目代码, 金额, 金额公式) values ('旧行', '517', 1, 'E1K517')");
    auto outcome = refresh_expense_statement(c(), {});
    EXPECT_EQ(c().scalar("select count(*) from 费用表").integer(), 0);
    // The totals entry is present even without rows, so a caller finds a zero rather than an empty
    // list.
    ASSERT_EQ(outcome.totals.size(), 1u);
    EXPECT_TRUE(outcome.totals[0].value.is_zero());
    EXPECT_EQ(outcome.done_message, "费用表重建完成!");
}

// With E1 gone from cwgs none of the five formulas can be evaluated. The refresh still runs to its
// end: every row is written with 0, and equal notices are not merged into one.
TEST_P(AccountStatementTest, MissingItemGivesOneNoticePerFormulaAndZero) {
    set_chart(kExpenseChart);
    c().execute("delete from cwgs where xm = 'E1'");
    auto outcome = refresh_expense_statement(c(), {});
    EXPECT_EQ(outcome.notices, std::vector<std::string>(5, "公式输入无效！"));
    EXPECT_EQ(rows_of("select sum(金额), count(*) from 费用表"), (Rows{{"0", "5"}}));
    EXPECT_TRUE(outcome.totals[0].value.is_zero());
}

// 571 and its sub-accounts take credits through E4, 0 + 10 + 5 = 15 for the group; 575 and its
// sub-account take debits through E3, 0 + 40 = 40. The 500 on 571 and the 300 on 575 lie on the
// other side and must not show. 571002 lands in the income column although its name lacks 营业外收入,
// and 576 makes no row.
TEST_P(AccountStatementTest, NonOperatingRulesPickEachRowsFormulas) {
    // E1 and E3 are x3 - x5, E2 and E4 x4 - x6.
    set_chart({{"571", "营业外收入", "损益", {"0", "0", "500", "0", "100", "0"}, 1},
               {"571001", "营业外收入-罚款", "损益", {"0", "0", "50", "10", "0", "0"}, 2},
               {"571002", "其他收益", "损益", {"0", "0", "20", "5", "0", "0"}, 2},
               {"575", "营业外支出", "损益", {"0", "0", "0", "300", "0", "100"}, 1},
               {"575001", "营业外支出-捐赠", "损益", {"0", "0", "40", "0", "0", "0"}, 2},
               {"576", "其他", "损益", {"0", "0", "1", "1", "0", "0"}, 1}});
    auto outcome = refresh_non_operating_statement(c(), {});
    EXPECT_EQ(rows_of("select 项目, 营业外收入, 营业外支出, 收入公式, 支出公式 from 营业外收支表 order by ID"),
              (Rows{// The income accounts their credits, the expense accounts
                    // their debits, each with its sub-accounts: the other
                    // movement holds the carry-forward.
                    {"营业外收入", "15", "0", "E4K571", ""},
                    {"营业外收入-罚款", "10", "0", "E4K571001", ""},
                    {"其他收益", "5", "0", "E4K571002", ""},
                    {"营业外支出", "0", "40", "", "E3K575"},
                    {"营业外支出-捐赠", "0", "40", "", "E3K575001"}}));
    EXPECT_TRUE(outcome.totals.empty());
    EXPECT_TRUE(outcome.notices.empty());
    EXPECT_EQ(outcome.done_message, "重建完成!");
}

// D3 is x1 - x2 + x5 - x6, D4 x2 - x1 + x6 - x5, E1 x3 - x5, E2 x4 - x6.
const std::vector<ChartAccount> kOtherBalancesChart{
    {"129", "其他应收款", "资产", {"100", "0", "50", "20", "10", "5"}, 1},
    {"129001", "职工借款", "资产", {"30", "0", "40", "10", "0", "0"}, 2},
    {"211", "其他应付款", "负债", {"0", "200", "30", "80", "10", "20"}, 1},
    {"211001", "押金", "负债", {"0", "15", "0", "5", "0", "0"}, 2},
};

// For 129: je0 = (100 - 0 + 10 - 5) + 30 = 135, je1 = (50 - 10) + 40 = 80, je2 = (20 - 5) + 10 =
// 25, so ye = 190. For 211 debits and credits change places: je0 = (200 - 0 + 20 - 10) + 15 = 225,
// je1 = (80 - 20) + 5 = 65, je2 = 30 - 10 = 20, so ye = 270.
TEST_P(AccountStatementTest, OtherReceivablesAndPayablesSwapTheirMovements) {
    set_chart(kOtherBalancesChart);
    std::vector<std::string> progress;
    auto receivables = refresh_other_receivables(c(), [&](const std::string& text) { progress.push_back(text); });
    auto payables = refresh_other_payables(c(), {});
    // The level-1 row carries its group; ye = je0 + je1 - je2.
    EXPECT_EQ(rows_of("select khmc, je0, je1, je2, ye, bz, je0gs, je1gs, je2gs from qtysk order by ID"),
              (Rows{{"其他应收款", "135", "80", "25", "190", "", "D3K129", "E1K129", "E2K129"},
                    {"职工借款", "30", "40", "10", "60", "", "D3K129001", "E1K129001", "E2K129001"}}));
    EXPECT_EQ(rows_of("select khmc, je0, je1, je2, ye, bz, je0gs, je1gs, je2gs from qtyfk order by ID"),
              (Rows{{"其他应付款", "225", "65", "20", "270", "", "D4K211", "E2K211", "E1K211"},
                    {"押金", "15", "5", "0", "20", "", "D4K211001", "E2K211001", "E1K211001"}}));
    EXPECT_EQ(receivables.done_message, "数据重建完成!");
    EXPECT_EQ(payables.done_message, "");
    EXPECT_EQ(progress, (std::vector<std::string>{"系统正在创建:其他应收款数据,请稍候......",
                                                  "系统正在创建:职工借款数据,请稍候......"}));
}

// The second refresh must replace the rows of the first; if it appended, the second read would
// give four rows instead of two.
TEST_P(AccountStatementTest, RefreshingTwiceGivesTheSameRows) {
    set_chart(kOtherBalancesChart);
    refresh_other_receivables(c(), {});
    auto first = rows_of("select khmc, je0, je1, je2, ye from qtysk order by ID");
    refresh_other_receivables(c(), {});
    EXPECT_EQ(rows_of("select khmc, je0, je1, je2, ye from qtysk order by ID"), first);
}

INSTANTIATE_TEST_SUITE_P(Engines, AccountStatementTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
