// The opening balances without the window: totals, a typed amount, the
// clearing of every balance and the check on leaving, on both engines.
#include "ledger/accounts/opening_balances.h"

#include <gtest/gtest.h>

#include "ledger/accounts/account_test_support.h"

namespace morvantis::testing {
namespace {

using namespace ledger;

TEST(OpeningBalances, TypedAmountsAndTotalTexts) {
    EXPECT_EQ(typed_opening_balance("1200"), Decimal::from("1200.00"));
    EXPECT_EQ(typed_opening_balance(" -3.005 "), Decimal::from("-3.01"));
    EXPECT_EQ(typed_opening_balance(""), Decimal());
    EXPECT_EQ(typed_opening_balance("12a"), std::nullopt);
    EXPECT_EQ(typed_opening_balance("1e5"), std::nullopt);
    EXPECT_EQ(opening_total_text(std::nullopt), "0");
    EXPECT_EQ(opening_total_text(Decimal::from("500")), "500.00");
}

class OpeningBalancesTest : public AccountTest {
protected:
    std::vector<std::string> total_texts() {
        std::vector<std::string> texts;
        for (auto& sum : read_opening_totals(c()).sums) texts.push_back(opening_total_text(sum));
        return texts;
    }
};

TEST_P(OpeningBalancesTest, TotalsClearingAndTheCheckOnLeaving) {
    use_chart({{"101", "现金"}, {"102", "银行存款"}, {"102001", "工商银行", 2}, {"202", "应付帐款", 1, "负债"}});
    EXPECT_EQ(total_texts(), std::vector<std::string>(6, "0.00"));
    EXPECT_TRUE(close_opening_balances(c()).balanced);

    // Parent and sub-accounts all count; up to last month is not compared.
    c().execute("update km_code1 set x1=300, x3=40, x5=7, x7=9 where CCODE='102'");
    c().execute("update km_code1 set x1=200.004, x3=10 where CCODE='102001'");
    c().execute("update km_code1 set x2=500, x4=50, x6=1, x7=null where CCODE='202'");
    c().execute("update km_code1 set x1=null, x6=null where CCODE='101'");
    EXPECT_EQ(total_texts(), (std::vector<std::string>{"500.00", "500.00", "50.00", "50.00", "7.00", "1.00"}));
    auto check = close_opening_balances(c());
    EXPECT_TRUE(check.balanced);  // 500.004 and 500 agree at two decimals
    EXPECT_EQ(count("select count(*) from km_code1 where x1 is null or x2 is null or x3 is null or x4 is null or "
                    "x5 is null or x6 is null or x7 is null"),
              0);

    // Unbalanced by a cent, checked on what is stored now.
    c().execute("update km_code1 set x4=50.01 where CCODE='202'");
    check = close_opening_balances(c());
    EXPECT_FALSE(check.balanced);
    EXPECT_EQ(opening_total_text(check.totals.sums[3]), "50.01");

    clear_opening_balances(c());
    EXPECT_EQ(total_texts(), std::vector<std::string>(6, "0.00"));
    EXPECT_EQ(count("select count(*) from km_code1 where x7=9"), 1);  // the work column stays
    EXPECT_TRUE(close_opening_balances(c()).balanced);

    // An empty chart totals nothing and is balanced.
    c().execute("delete from km_code1");
    EXPECT_EQ(total_texts(), std::vector<std::string>(6, "0"));
    EXPECT_TRUE(close_opening_balances(c()).balanced);
}

INSTANTIATE_TEST_SUITE_P(Engines, OpeningBalancesTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
