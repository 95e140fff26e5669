#include <gtest/gtest.h>

#include "common/decimal.h"

using morvantis::Decimal;

TEST(Decimal, RoundsHalfAwayFromZeroToTwoPlaces) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"2.675", "2.68"},  {"-0.125", "-0.13"}, {"1.005", "1.01"}, {"0.125", "0.13"},  {"-2.675", "-2.68"},
        {"0.004", "0.00"},  {"-0.005", "-0.01"}, {"10", "10.00"},   {"99.995", "100.00"}, {"-0.004", "0.00"},
        {"123456789012.345", "123456789012.35"}, {"1e3", "1000.00"}, {".5", "0.50"},
    };
    for (auto& c : cases) EXPECT_EQ(Decimal::from(c.in).fixed(2), c.out) << c.in;
}

TEST(Decimal, TheSystemFormats) {
    auto d = Decimal::from("3.14159265");
    EXPECT_EQ(morvantis::format_amount(d), "3.14");
    EXPECT_EQ(morvantis::format_unit_cost(d), "3.141593");
    EXPECT_EQ(morvantis::format_voucher_amount(d), "3.1416");
    EXPECT_EQ(morvantis::format_decimal(d, "#.00"), "3.14");
    EXPECT_EQ(morvantis::format_decimal(d, "0"), "3");
}

TEST(Decimal, ExactArithmetic) {
    Decimal sum;
    for (int i = 0; i < 10; ++i) sum += Decimal::from("0.1");
    EXPECT_EQ(sum, Decimal(1));
    EXPECT_EQ((Decimal::from("19.99") * Decimal::from("3")).fixed(2), "59.97");
    EXPECT_EQ((Decimal::from("0.1") - Decimal::from("0.3")).to_string(), "-0.2");
    EXPECT_EQ(Decimal::from("10").divided(Decimal::from("3"), 6)->to_string(), "3.333333");
    EXPECT_EQ(Decimal::from("-2").divided(Decimal::from("3"), 2)->to_string(), "-0.67");
    EXPECT_EQ(Decimal::from("1").divided(Decimal::from("-8"), 2)->to_string(), "-0.13");
    EXPECT_FALSE(Decimal::from("1").divided(Decimal()).has_value());
    EXPECT_LT(Decimal::from("-1.5"), Decimal::from("-1.49"));
    EXPECT_EQ(Decimal::from("2.50"), Decimal::from("2.5"));
}

TEST(Decimal, ParsesOnlyNumbers) {
    for (const char* bad : {"", " ", "abc", "1.2.3", "--1", "1e", "1,000", "12a"})
        EXPECT_FALSE(Decimal::parse(bad).has_value()) << bad;
    EXPECT_EQ(Decimal::parse(" -12.50 ")->to_string(), "-12.50");
}

TEST(Decimal, FromDoubleTakesTheShortestText) {
    EXPECT_EQ(Decimal::from_double(2.675).to_string(), "2.675");
    EXPECT_EQ(Decimal::from_double(2.675).fixed(2), "2.68");
    EXPECT_EQ(Decimal::from_double(0.1 + 0.2).rounded_significant(15).normalized().to_string(), "0.3");
    EXPECT_EQ(Decimal::from_double(1e-7).to_string(), "0.0000001");
    EXPECT_EQ(Decimal::from_double(12345678.9).to_string(), "12345678.9");
}
