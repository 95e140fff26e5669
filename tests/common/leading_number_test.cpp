// How a typed text reads as a number: the number it begins with.
#include "common/leading_number.h"

#include <gtest/gtest.h>

namespace morvantis {
namespace {

TEST(LeadingNumber, ReadsTheNumberATextBeginsWith) {
    const std::pair<const char*, const char*> cases[] = {
        {"12abc", "12"},       {"1,000", "1"},        {"  7.25 ", "7.25"},   {"-.5", "-0.5"},
        {"5.", "5"},           {"1.2.3", "1.2"},      {"+-1", "0"},          {".", "0"},
        {"abc", "0"},          {"", "0"},             {"J", "0"},            {" - 3 . 5", "-3.5"},
        // The exponent, with its sign; without a digit it is not one.
        {"1.5e3", "1500"},     {"1.5E-2", "0.015"},   {"2e+1x", "20"},       {"5.e2", "500"},
        {"2e", "2"},           {"2e+", "2"},          {"2ex", "2"},          {"1 e 2", "100"},
        {"e5", "0"},           {"1e2e3", "100"},
        // Too large or too small to hold.
        {"1e400", "0"},        {"1e-40", "0"},
    };
    for (auto& [text, number] : cases) EXPECT_EQ(leading_number(text), Decimal::from(number)) << '"' << text << '"';
}

}  // namespace
}  // namespace morvantis
