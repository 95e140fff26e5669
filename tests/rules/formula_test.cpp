#include "rules/formula.h"

#include <gtest/gtest.h>

#include <map>

#include "rules/formula_records.h"
#include "rules/rules_test_support.h"

using namespace morvantis;
using namespace morvantis::rules;
using morvantis::testing::FakeWindow;
using morvantis::testing::numbered_fields;

namespace {

// Header fields 1..10 holding `values`; returns the text of `target` after
// the formula ran (the formula decides its own shape by length).
std::string run_formula(const std::string& text, const std::map<int, std::string>& values, int target) {
    FakeWindow form(numbered_fields(10));
    for (auto& [field, value] : values) form.fields[field - 1].text = value;
    HeaderFields header(form);
    std::string t = formula_text(text);
    if (t.size() == 11) {
        if (auto f = parse_chained(t)) evaluate(*f, header);
    } else if (auto f = parse_two_operand(t)) {
        evaluate(*f, header);
    }
    return form.text(target);
}

TEST(FormulaLanguage, TwoOperandResultsAndRounding) {
    struct Case {
        const char* formula;
        std::map<int, std::string> values;
        const char* expected;  // field 7 afterwards; it starts as "old"
    };
    const Case cases[] = {
        {"07=05*06", {{5, "2.5"}, {6, "3"}}, "7.50"},
        {"07x05*06", {{5, "2.5"}, {6, "3"}}, "7.50"},  // the separator is never read
        {"  07=05*06 ", {{5, "2.5"}, {6, "3"}}, "7.50"},
        {"07=05+06", {{5, "1"}, {6, "2"}}, "3.00"},
        {"07=05+06", {{5, "1.5"}, {6, "2"}}, "3.50"},
        {"07=05+06", {{5, " 1.5 "}, {6, "+2"}}, "3.50"},
        {"07=05-06", {{5, "2"}, {6, "5"}}, "-3.00"},
        {"07=05/06", {{5, "1"}, {6, "4"}}, "0.25"},
        {"07=05*06", {{5, "0.5"}, {6, "0.25"}}, "0.13"},    // 0.125
        {"07=05*06", {{5, "-0.5"}, {6, "0.25"}}, "-0.13"},  // -0.125
        {"07=05/06", {{5, "1"}, {6, "8"}}, "0.13"},         // 0.125 by division
        {"07=05/06", {{5, "-1"}, {6, "8"}}, "-0.13"},
        {"07=05/06", {{5, "2"}, {6, "3"}}, "0.67"},
        {"07=05+06", {{5, "0.004"}, {6, "0"}}, "0.00"},
        {"07=05*06", {{5, "1.005"}, {6, "1"}}, "1.01"},  // exact: no binary 1.00499...
        {"07=05+06", {{5, "0.1"}, {6, "0.2"}}, "0.30"},
        // Nothing written: zero divisors, operands that are not numbers, no operator.
        {"07=05/06", {{5, "1"}, {6, "0"}}, "old"},
        {"07=05/06", {{5, "1"}, {6, "0.00"}}, "old"},
        {"07=05/06", {{5, "1"}, {6, "-0"}}, "old"},
        {"07=05*06", {{5, ""}, {6, "3"}}, "old"},
        {"07=05*06", {{5, "abc"}, {6, "3"}}, "old"},
        {"07=05*06", {{5, "1e3"}, {6, "3"}}, "old"},
        {"07=05*06", {{5, "1,000"}, {6, "3"}}, "old"},
        {"07=05x06", {{5, "2"}, {6, "3"}}, "old"},
        {"07=05*06", {{5, "123456789012345678901"}, {6, "3"}}, "old"},  // too long to compute exactly
        // Malformed formulas are ignored.
        {"07=05*6", {{5, "2"}, {6, "3"}}, "old"},
        {"0A=05*06", {{5, "2"}, {6, "3"}}, "old"},
        {"07=00*06", {{5, "2"}, {6, "3"}}, "old"},
        {"07=05*99", {{5, "2"}, {6, "3"}}, "old"},  // past the window's last field
        {"", {{5, "2"}, {6, "3"}}, "old"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.formula);
        auto values = c.values;
        values[7] = "old";
        EXPECT_EQ(run_formula(c.formula, values, 7), c.expected);
    }
}

TEST(FormulaLanguage, ChainedFormulasRoundTheFirstStep) {
    struct Case {
        const char* formula;
        std::map<int, std::string> values;
        const char* expected;  // field 9 afterwards
    };
    const Case cases[] = {
        {"09=05/06*08", {{5, "1"}, {6, "3"}, {8, "3"}, {9, "old"}}, "0.99"},  // 0.33 * 3, not 1.00
        {"09=05+06-08", {{5, "1"}, {6, "2"}, {8, "5"}, {9, "old"}}, "-2.00"},
        {"09=05/06*08", {{5, "1"}, {6, "3"}, {8, ""}, {9, "old"}}, "old"},    // not even the first step
        {"09=05x06*08", {{5, "1"}, {6, "3"}, {8, "3"}, {9, "2"}}, "6.00"},    // second step on the old value
        {"09=05/06+08", {{5, "1"}, {6, "0"}, {8, "3"}, {9, "2"}}, "2"},       // a zero divisor leaves the cell
        {"09=05+06/08", {{5, "1"}, {6, "2"}, {8, "0"}, {9, "old"}}, "old"},   // in either step
        {"09=05x06*08", {{5, "1"}, {6, "3"}, {8, "3"}, {9, "old"}}, "old"},   // no number to go on with
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(run_formula(c.formula, c.values, 9), c.expected);
    }
}

TEST(FormulaLanguage, ShapesAreReadFromFixedPositions) {
    auto two = parse_two_operand("12=03/04 and more");
    ASSERT_TRUE(two);
    EXPECT_EQ(two->target, 12);
    EXPECT_EQ(two->first, 3);
    EXPECT_EQ(two->op, '/');
    EXPECT_EQ(two->second, 4);
    EXPECT_FALSE(parse_two_operand("12=03/4"));

    auto chained = parse_chained("09=05/06*08");
    ASSERT_TRUE(chained);
    EXPECT_EQ(chained->op1, '/');
    EXPECT_EQ(chained->op2, '*');
    EXPECT_EQ(chained->third, 8);
    EXPECT_FALSE(parse_chained("09=05/06*0"));
    EXPECT_FALSE(parse_chained("09=05/06*08 "));  // readers trim first

    EXPECT_EQ(parse_column_total("#12"), 12);
    EXPECT_EQ(parse_column_total("#12xxxxx"), 12);
    EXPECT_FALSE(parse_column_total("#1"));
    EXPECT_FALSE(parse_column_total("#00"));
    EXPECT_FALSE(parse_column_total("12"));
}

}  // namespace
