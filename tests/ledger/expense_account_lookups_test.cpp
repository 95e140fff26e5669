// The expense-account lookups on both engines: which accounts are leaves,
// and the month's claimed total against an account's limit.
#include "ledger/accounts/expense_account_lookups.h"

#include <gtest/gtest.h>

#include "ledger/accounts/account_test_support.h"

namespace morvantis::testing {
namespace {

using namespace ledger;

// Puts limits into the chart and claim lines into BXD2, then asks for the excess. The chart itself
// comes from AccountTest unless a test replaces it.
class ExpenseAccountLookupsTest : public AccountTest {
protected:
    // A null pointer stores NULL, an empty limit, as distinct from a limit of 0.
    void set_limit(const std::string& code, const char* limit) {
        c().execute("update km_code1 set kmsx=? where CCODE=?",
                    {limit ? db::Value(Decimal::from(limit)) : db::Value(), code});
    }
    // Every line carries the same claim number, so the tests tell lines apart by account and date
    // alone.
    void claim(const std::string& code, const char* amount, const std::string& date) {
        c().execute("insert into BXD2 (km_code, je, dh, rq) values (?,?,'BX001',?)", {code, Decimal::from(amount), date});
    }
    // The date selects a month, not a cut-off: with the default of 15 March, a claim dated 31
    // March still counts.
    MonthLimitExcess check(const std::string& code, CivilDate date = {2024, 3, 15}) {
        return check_account_month_limit(c(), code, "BXD2", date);
    }
};

TEST_P(ExpenseAccountLookupsTest, LeafOnlyForAnAccountWithNothingBelowIt) {
    EXPECT_EQ(leaf_account_name(c(), "551002"), "差旅费");
    EXPECT_EQ(leaf_account_name(c(), " 551002 "), "差旅费");
    EXPECT_EQ(leaf_account_name(c(), "101"), "现金");
    EXPECT_EQ(leaf_account_name(c(), "551"), std::nullopt);     // has 551001…
    EXPECT_EQ(leaf_account_name(c(), "551099"), std::nullopt);  // not in the chart
    EXPECT_EQ(leaf_account_name(c(), "55"), std::nullopt);      // a beginning of codes, no account
    EXPECT_EQ(leaf_account_name(c(), ""), std::nullopt);
    // A pattern character in a code is a character, not a pattern.
    use_chart({{"551", "管理费用"}, {"5_1", "奇怪科目"}});
    EXPECT_EQ(leaf_account_name(c(), "5_1"), "奇怪科目");
}

TEST_P(ExpenseAccountLookupsTest, MonthTotalOverTheLimitIsTheExcessWithTheWarning) {
    set_limit("551002", "500");
    claim("551002", "300", "2024-03-01");
    claim("551002", "400", "2024-03-31");
    auto over = check("551002");
    // 300 plus 400 is 700, which exceeds the limit of 500 by 200.
    EXPECT_EQ(over.excess, Decimal(200));
    EXPECT_EQ(over.message, "本月科目：差旅费的金额(700)已超过设置的值(500)");
}

TEST_P(ExpenseAccountLookupsTest, OnlyThisAccountInThisMonthOfThisYearCounts) {
    use_chart({{"551", "管理费用", 1, "损益"}, {"551002", "差旅费", 2, "损益"}, {"551002001", "国内差旅", 3, "损益"}});
    set_limit("551002", "1000");
    claim("551002", "600", "2024-03-10");
    claim("551002", "900", "2023-03-10");     // same month, another year
    claim("551002", "900", "2024-02-29");     // the month before
    claim("551002", "900", "2024-04-01");     // the month after
    claim("551002001", "900", "2024-03-10");  // a sub-account
    claim("551", "900", "2024-03-10");        // the parent
    // The 600 stays under 1000; counting even one of the 900 lines would give 1500 and an excess
    // of 500.
    EXPECT_EQ(check("551002").excess, Decimal());
    claim("551002", "400.5", "2024-03-20");
    auto over = check("551002");
    // 600 plus 400.5 is 1000.5, so the excess is a fraction and the message shows it without
    // padding zeros.
    EXPECT_EQ(over.excess, Decimal::from("0.5"));
    EXPECT_EQ(over.message, "本月科目：差旅费的金额(1000.5)已超过设置的值(1000)");
}

TEST_P(ExpenseAccountLookupsTest, DecemberReachesIntoTheNextYearsFirstDayNoFurther) {
    set_limit("551002", "100");
    claim("551002", "80", "2024-12-31");
    claim("551002", "80", "2025-01-01");
    // Including 1 January would make 160 and an excess of 60; December alone has 80 against 100.
    EXPECT_EQ(check("551002", {2024, 12, 5}).excess, Decimal());
    claim("551002", "30", "2024-12-01");
    // The first day of the month belongs to it: 80 plus 30 is 110, ten over.
    EXPECT_EQ(check("551002", {2024, 12, 5}).excess, Decimal(10));
}

TEST_P(ExpenseAccountLookupsTest, NoExcessAndNoMessage) {
    claim("551002", "1000", "2024-03-10");
    struct Case {
        const char* limit;
        const char* why;
    };
    // The total must be strictly above a positive limit; zero, negative and NULL limits all mean
    // that nothing is checked.
    for (const Case& no_excess : {Case{"1000", "a total equal to the limit"}, Case{"0", "a limit of 0"},
                                  Case{"-5", "a negative limit"}, Case{nullptr, "an empty limit"}}) {
        set_limit("551002", no_excess.limit);
        auto result = check("551002");
        EXPECT_EQ(result.excess, Decimal()) << no_excess.why;
        EXPECT_EQ(result.message, "") << no_excess.why;
    }
    // A code the chart lacks, or an account without lines in the month.
    EXPECT_EQ(check("551099").message, "");
    // With no claims on this account the month's total counts as 0, below even a limit of 1.
    set_limit("551001", "1");
    EXPECT_EQ(check("551001").excess, Decimal());
}

INSTANTIATE_TEST_SUITE_P(Engines, ExpenseAccountLookupsTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
