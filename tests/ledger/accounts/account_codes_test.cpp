// The code rules of the chart of accounts as plain functions: how a code
// reads as a number, and each rule with its message.
#include "ledger/accounts/account_codes.h"

#include <gtest/gtest.h>

namespace morvantis::ledger {
namespace {

TEST(AccountCodes, LeadingNumberReadsTheNumberACodeBeginsWith) {
    const std::pair<const char*, const char*> cases[] = {
        {"101", "101"},       {"0101", "101"},   {" 1 0 1", "101"}, {"101A5", "101"},
        {"ABC", "0"},         {"", "0"},         {"-12.5x", "-12.5"}, {"101.0", "101"},
        {"10100000000000000001", "10100000000000000001"},  // no double rounding of 20 digits
    };
    for (auto& [text, number] : cases) EXPECT_EQ(leading_number(text), Decimal::from(number)) << text;
}

TEST(AccountCodes, SameLevelCodeRule) {
    struct Case {
        const char* reference;
        const char* typed;
        std::optional<std::string> parent;
        std::optional<std::string> problem;
    };
    const Case cases[] = {
        {"000", "101", std::nullopt, std::nullopt},               // first account of an empty class
        {"000", "0001", std::nullopt, kSameLevelCodeMessage},     // not three characters
        {"000", "000", std::nullopt, kSameLevelCodeMessage},
        {"101", "102", std::nullopt, std::nullopt},
        {"101", " 102 ", std::nullopt, std::nullopt},              // trimmed
        {"101", "101", std::nullopt, kSameLevelCodeMessage},
        {"101", "10", std::nullopt, kSameLevelCodeMessage},
        {"101", "1011", std::nullopt, kSameLevelCodeMessage},
        {"101", "1A1", std::nullopt, std::nullopt},                // no digit check
        {"102001", "102002", std::string("102"), std::nullopt},
        {"102001", "103001", std::string("102"), kSameLevelCodeMessage},  // leaves the parent
    };
    for (auto& c : cases) EXPECT_EQ(same_level_code_problem(c.reference, c.typed, c.parent), c.problem) << c.typed;
}

TEST(AccountCodes, SubAccountCodeRule) {
    struct Case {
        const char* parent;
        int level;
        const char* typed;
        std::optional<std::string> problem;
    };
    const Case cases[] = {
        {"101", 1, "101001", std::nullopt},
        {"101", 1, "101", kSubAccountCodeMessage},
        {"101", 1, "10", kSubAccountCodeMessage},
        {"101", 1, "0101", kSubAccountCodeMessage},    // the same number, and not below 101
        {"101", 1, "2010", kSubAccountCodeMessage},    // does not begin with the parent's code
        {"101", 1, "101.0", kSubAccountCodeMessage},   // reads as the parent's number
        {"ABC", 1, "ABCD", kSubAccountCodeMessage},    // both read as 0
        {"101", 1, "101%", kSubAccountCodeMessage},    // reads as 101
        {"101", 1, "101_1", kSubAccountCodeMessage},
        {"101", 1, "1011", std::nullopt},
        {"123456789012", 2, "123456789012", kSubAccountCodeMessage},
        {"123456789012", 2, "1234567890123", std::nullopt},
        {"123456789012345678", 4, "12345678901234567890", std::nullopt},   // 20 characters
        {"123456789012345678", 4, "123456789012345678901", kTooManyLevelsMessage},
        {"101001001001", 5, "101001001001001", kTooManyLevelsMessage},      // no sixth level
    };
    for (auto& c : cases) EXPECT_EQ(sub_account_code_problem(c.parent, c.level, c.typed), c.problem) << c.typed;
}

TEST(AccountCodes, CodesAreDigitsOnly) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"101", std::nullopt},
        {" 102001 ", std::nullopt},        // trimmed
        {"0001", std::nullopt},            // the level rules judge its length
        {"1230ab", kDigitsOnlyCodeMessage},
        {"12 3", kDigitsOnlyCodeMessage},  // a blank inside
        {"1A1", kDigitsOnlyCodeMessage},
        {"101.1", kDigitsOnlyCodeMessage},
        {"-101", kDigitsOnlyCodeMessage},
        {"1_1", kDigitsOnlyCodeMessage},
        {"１０１", kDigitsOnlyCodeMessage},  // full-width digits
        {"", kEmptyCodeMessage},
        {"   ", kEmptyCodeMessage},
    };
    for (auto& [typed, problem] : cases) EXPECT_EQ(code_characters_problem(typed), problem) << typed;
}

TEST(AccountCodes, ChangedCodeRuleAndTypedLimit) {
    EXPECT_EQ(changed_code_problem("101", "102", std::nullopt), std::nullopt);
    EXPECT_EQ(changed_code_problem("101", "1001", std::nullopt), kRetypeCodeMessage);
    EXPECT_EQ(changed_code_problem("101", "", std::nullopt), kRetypeCodeMessage);
    EXPECT_EQ(changed_code_problem("102001", "102009", std::string("102")), std::nullopt);
    EXPECT_EQ(changed_code_problem("102001", "103001", std::string("102")), kRetypeCodeMessage);

    EXPECT_EQ(typed_limit("3000"), Decimal::from("3000.00"));
    EXPECT_EQ(typed_limit(" 12.345 "), Decimal::from("12.35"));
    EXPECT_EQ(typed_limit(""), std::nullopt);
    EXPECT_EQ(typed_limit("abc"), std::nullopt);
    EXPECT_EQ(typed_limit("1e3"), std::nullopt);
}

}  // namespace
}  // namespace morvantis::ledger
