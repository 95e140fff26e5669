// The grammar of a formula item's expression: what it takes, what it
// refuses (anything that could be SQL beyond the grammar), and its value
// for one account with SQL's NULLs.
#include "ledger/statements/formula_item_expression.h"

#include <gtest/gtest.h>

namespace morvantis::testing {
namespace {

using ledger::statements::BalanceColumns;
using ledger::statements::is_valid_item_expression;
using ledger::statements::ItemExpression;

TEST(FormulaItemExpression, TakesTheGrammarAndRefusesEverythingElse) {
    for (const char* valid : {"x1-x2+x5-x6", " X1 - x2 ", "(x1+x2)*2/3", "-x1", "-(x3-x5)*+1.5",
                              "coalesce(x1,0)-isnull(X2, 0)", "COALESCE ( x4 , 0 )", "x1/0", ".5*x3", "12",
                              "((x6))"})
        EXPECT_TRUE(is_valid_item_expression(valid)) << valid;
    for (const char* invalid : {"", "  ", "x1;delete", "x1;delete from km_code1", "x7", "x0", "ccode", "x1 x2",
                                "x1+", "(x1", "x1)", "x1--x2", "x1 -- comment", "x1/*c*/", "coalesce(x1)",
                                "coalesce(x1,x2)", "coalesce(1,0)", "isnull(x1,0", "sum(x1)", "x1'", "1e3",
                                "x1,x2", "x 1", "x1+（x2）", "."})
        EXPECT_FALSE(is_valid_item_expression(invalid)) << invalid;
}

TEST(FormulaItemExpression, ValueOfOneAccountAsTheDatabaseComputesIt) {
    auto d = [](const char* text) { return std::optional(Decimal::from(text)); };
    const BalanceColumns columns{d("10"), d("4"), std::nullopt, d("-3"), d("0"), d("2.5")};
    struct Case {
        const char* expression;
        const char* value;  // nullptr: NULL
    };
    for (auto& [expression, value] : std::vector<Case>{
             {"x1-x2+x5-x6", "3.5"},
             {"x1-x2*2", "2"},  // products first
             {"(x1-x2)*2", "12"},
             {"-x4-x2", "-1"},
             {"x1/x2", "2.5"},
             {"x1/3", "3.3333333333"},
             {"x3+x1", nullptr},  // a NULL column reaches it
             {"coalesce(x3,0)+x1", "10"},
             {"isnull(x3,1.5)*x1", "15"},
             {"coalesce(x1,0)", "10"},
             {"x3/x5", nullptr},  // NULL divided by zero stays NULL
         }) {
        auto parsed = ItemExpression::parse(expression);
        ASSERT_TRUE(parsed) << expression;
        auto got = parsed->value(columns);
        EXPECT_EQ(got ? got->normalized().to_string() : "NULL",
                  value ? Decimal::from(value).normalized().to_string() : "NULL")
            << expression;
    }
    // Dividing a value by zero fails, as the database's division does.
    for (const char* expression : {"x1/x5", "x1/(x2-4)", "coalesce(x3,0)/x5"})
        EXPECT_THROW(ItemExpression::parse(expression)->value(columns), ledger::statements::ItemDivisionByZero)
            << expression;
}

}  // namespace
}  // namespace morvantis::testing
