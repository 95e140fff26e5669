/*
 * Pins down a decimal number held as a 128-bit integer mantissa and a scale, the count of digits
 * after the point. Values come in as text, doubles or raw units, go through arithmetic, division
 * or rounding, and are mostly compared as text, so that the digits and the scale are both checked.
 * The first tests cover everyday amounts, the later ones the edges of 64 and 128 bits, where a
 * result has to be exact or throw DecimalOverflow. Tables of cases drive most tests, with a label
 * or the input printed on failure.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "common/decimal.h"

using morvantis::Decimal;

namespace {
// All 128 bits set, shifted right once, leaves 2^127 - 1. The shift has to happen on the unsigned
// type: a signed ~0 is -1 and would stay -1.
const __int128 kLargestUnits = static_cast<__int128>(~static_cast<unsigned __int128>(0) >> 1);

// A value of more digits than a text parses: its digits and its scale.
Decimal wide(const char* digits, int scale) {
    // Takes decimal digits only. A minus sign would be added in as if it were a digit, so callers
    // negate the result instead. Nothing checks for overflow: the digits must not exceed
    // kLargestUnits, about 1.7e38, which lets in some 39-digit numbers such as 1e38.
    __int128 units = 0;
    for (const char* c = digits; *c; ++c) units = units * 10 + (*c - '0');
    return Decimal::from_units(units, scale);
}
}  // namespace

// The inputs are texts because a double 2.675 is really a little below the half and would round to
// 2.67. A carry may lengthen the number (99.995 gives 100.00), and -0.004 rounds to zero, which is
// spelled without a minus sign.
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
    // Eight places, more than the formats below keep, so each of them has to round: six places
    // turn 3.141592|65 into 3.141593, four turn 3.1415|9 into 3.1416.
    auto d = Decimal::from("3.14159265");
    EXPECT_EQ(morvantis::format_amount(d), "3.14");
    EXPECT_EQ(morvantis::format_unit_cost(d), "3.141593");
    EXPECT_EQ(morvantis::format_voucher_amount(d), "3.1416");
    EXPECT_EQ(morvantis::format_decimal(d, "#.00"), "3.14");
    EXPECT_EQ(morvantis::format_decimal(d, "0"), "3");
}

TEST(Decimal, ExactArithmetic) {
    Decimal sum;
    // Ten additions of a binary 0.1 would end at 0.9999999999999999; here they must make exactly
    // 1.
    for (int i = 0; i < 10; ++i) sum += Decimal::from("0.1");
    EXPECT_EQ(sum, Decimal(1));
    EXPECT_EQ((Decimal::from("19.99") * Decimal::from("3")).fixed(2), "59.97");
    EXPECT_EQ((Decimal::from("0.1") - Decimal::from("0.3")).to_string(), "-0.2");
    // The second argument is the number of places kept, and the quotient is rounded half away from
    // zero like other values: -1/8 is -0.125 and becomes -0.13.
    EXPECT_EQ(Decimal::from("10").divided(Decimal::from("3"), 6)->to_string(), "3.333333");
    EXPECT_EQ(Decimal::from("-2").divided(Decimal::from("3"), 2)->to_string(), "-0.67");
    EXPECT_EQ(Decimal::from("1").divided(Decimal::from("-8"), 2)->to_string(), "-0.13");
    // A zero divisor gives an empty optional, not an exception, so a caller has to test the result
    // before using it.
    EXPECT_FALSE(Decimal::from("1").divided(Decimal()).has_value());
    // The scales differ: the bare mantissas -15 and -149 would order these two the wrong way
    // round.
    EXPECT_LT(Decimal::from("-1.5"), Decimal::from("-1.49"));
    // Equality goes by value and ignores the scale, though to_string tells the two apart.
    EXPECT_EQ(Decimal::from("2.50"), Decimal::from("2.5"));
}

TEST(Decimal, ParsesOnlyNumbers) {
    // The whole text has to be a number. "1e" is refused for want of exponent digits although
    // "1e3" is accepted, and a thousands comma is not skipped.
    for (const char* bad : {"", " ", "abc", "1.2.3", "--1", "1e", "1,000", "12a"})
        EXPECT_FALSE(Decimal::parse(bad).has_value()) << bad;
    // Spaces around the number are dropped, but its trailing zero is kept as part of the scale.
    EXPECT_EQ(Decimal::parse(" -12.50 ")->to_string(), "-12.50");
}

// Spelled with exactly scale() digits after the point, a zero before it
// when below one, whatever the mantissa's size.
TEST(Decimal, SpellsEveryMantissaAndScale) {
    struct Case {
        __int128 units;
        int scale;
        const char* text;
    };
    // Built from two halves of 19 digits, since there is no 128-bit literal: (10^19 - 1) * 10^19 +
    // (10^19 - 1) = 10^38 - 1, or 38 nines. The cast comes first so that the product is worked in
    // 128 bits.
    const __int128 largest = static_cast<__int128>(9999999999999999999ULL) * 10000000000000000000ULL + 9999999999999999999ULL;
    // Small mantissas need zeros put in (5 at scale 2 is 0.05). INT64_MIN is here because its
    // absolute value does not fit a signed 64-bit integer, and UINT64_MAX + 1 because it needs
    // more than 64 bits.
    const Case cases[] = {
        {0, 0, "0"},
        {0, 2, "0.00"},
        {5, 2, "0.05"},
        {-5, 2, "-0.05"},
        {12, 2, "0.12"},
        {-123, 2, "-1.23"},
        {1, 18, "0.000000000000000001"},
        {INT64_MAX, 0, "9223372036854775807"},
        {INT64_MIN, 4, "-922337203685477.5808"},
        {static_cast<__int128>(UINT64_MAX) + 1, 6, "18446744073709.551616"},
        {largest, 0, "99999999999999999999999999999999999999"},
        {-largest, 18, "-99999999999999999999.999999999999999999"},
    };
    for (const Case& c : cases) EXPECT_EQ(Decimal::from_units(c.units, c.scale).to_string(), c.text) << c.text;
}

TEST(Decimal, FromDoubleTakesTheShortestText) {
    EXPECT_EQ(Decimal::from_double(2.675).to_string(), "2.675");
    // The double lies just below 2.675, yet rounding starts from its shortest text and so goes up
    // to 2.68.
    EXPECT_EQ(Decimal::from_double(2.675).fixed(2), "2.68");
    // The double sum is 0.30000000000000004. Fifteen significant digits cut off the trailing 4,
    // and normalized() then drops the zeros that are left.
    EXPECT_EQ(Decimal::from_double(0.1 + 0.2).rounded_significant(15).normalized().to_string(), "0.3");
    EXPECT_EQ(Decimal::from_double(1e-7).to_string(), "0.0000001");
    EXPECT_EQ(Decimal::from_double(12345678.9).to_string(), "12345678.9");
}

// The mantissa holds 38 digits: every result it can hold is exact, every
// other one throws rather than wrapping round to another number.
TEST(Decimal, ExtremeResultsAreExactOrRefused) {
    const Decimal largest = Decimal::from_units(kLargestUnits, 0);  // 2^127 - 1
    // The mantissa is 10^15 - 1 at scale 4. Its square has 30 digits at scale 8 and fits.
    const Decimal balance = Decimal::from("99999999999.9999");
    struct Case {
        const char* what;
        std::function<Decimal()> operation;
        const char* result;  // nullptr: refused
    };
    // The operations are stored as functions and run only in the loop below, since a refused one
    // would otherwise throw while the table is being built. For the limits, compare with 1.7e38:
    // 2e20 at 18 places needs 2e38 and is refused, 1e19 needs 1e37 and fits. The product 0.5 *
    // 4e37 passes through 2e38 at scale 1 before it comes down to 2e37.
    const Case cases[] = {
        {"largest + 0", [&] { return largest + Decimal(); }, "170141183460469231731687303715884105727"},
        {"largest + 1", [&] { return largest + Decimal(1); }, nullptr},
        {"-largest - 1", [&] { return -largest - Decimal(1); }, nullptr},
        {"-largest - 0", [&] { return -largest - Decimal(); }, "-170141183460469231731687303715884105727"},
        {"largest - (-1)", [&] { return largest - Decimal(-1); }, nullptr},
        {"2e20 + 0.000000000000000001 (rescaled past the mantissa)",
         [&] { return Decimal::from("200000000000000000000") + Decimal::from("0.000000000000000001"); }, nullptr},
        {"1e19 + 0.000000000000000001",
         [&] { return Decimal::from("10000000000000000000") + Decimal::from("0.000000000000000001"); },
         "10000000000000000000.000000000000000001"},
        {"balance^2", [&] { return balance * balance; }, "9999999999999980000000.00000001"},
        // 45 digits exactly: more than the mantissa holds.
        {"balance^3", [&] { return balance * balance * balance; }, nullptr},
        {"balance^4", [&] { return balance * balance * balance * balance; }, nullptr},
        {"largest * -1", [&] { return largest * Decimal(-1); }, "-170141183460469231731687303715884105727"},
        {"largest * 2", [&] { return largest * Decimal(2); }, nullptr},
        // 2^127 would wrap to the smallest value: refused too.
        {"2^126 * -2", [&] { return wide("85070591730234615865843651857942052864", 0) * Decimal(-2); },
         nullptr},
        // A product past 128 bits that fits once cut to 18 places or once its
        // trailing zeros go.
        {"38 digits * 1.5, cut to 18 places",
         [&] { return wide("12345678901234567890123456789012345678", 18) * Decimal::from("1.5"); },
         "18518518351851851835.185185183518518517"},
        {"0.5 * 4e37", [&] { return Decimal::from("0.5") * wide("40000000000000000000000000000000000000", 0); },
         "20000000000000000000000000000000000000"},
        {"largest / 1", [&] { return *largest.divided(Decimal(1), 0); }, "170141183460469231731687303715884105727"},
        {"largest / 0.1", [&] { return *largest.divided(Decimal::from("0.1"), 0); }, nullptr},
        {"1e20 / 3e-18 at 18 places",
         [&] { return *Decimal::from("100000000000000000000").divided(Decimal::from("0.000000000000000003"), 18); },
         nullptr},
        {"1e20 / 3e-18 at 0 places",
         [&] { return *Decimal::from("100000000000000000000").divided(Decimal::from("0.000000000000000003"), 0); },
         "33333333333333333333333333333333333333"},
        // The scaled numerator passes 128 bits, the quotient does not.
        {"1e30 / 1e20 at 18 places",
         [&] { return *Decimal::from("1000000000000000000000000000000").divided(Decimal::from("100000000000000000000"), 18); },
         "10000000000.000000000000000000"},
        // The scaled divisor passes 128 bits: the quotient is small.
        {"0.000000000000000009 / 3e25 at 2 places",
         [&] { return *Decimal::from("0.000000000000000009").divided(Decimal::from("30000000000000000000000000"), 2); },
         "0.00"},
        {"-1e21 / 3e-18 at 0 places (quotient past the mantissa)",
         [&] { return *Decimal::from("-1000000000000000000000").divided(Decimal::from("0.000000000000000003"), 0); },
         nullptr},
        {"-2.5 / 2 at 0 places", [&] { return *Decimal::from("-2.5").divided(Decimal(2), 0); }, "-1"},
        {"largest rounded to 0 places", [&] { return largest.rounded(0); }, "170141183460469231731687303715884105727"},
        {"largest rounded to 1 place", [&] { return largest.rounded(1); }, nullptr},
        {"2e20 rounded to 18 places", [&] { return Decimal::from("200000000000000000000").rounded(18); }, nullptr},
        {"1e19 rounded to 18 places", [&] { return Decimal::from("10000000000000000000").rounded(18); },
         "10000000000000000000.000000000000000000"},
        {"-0.999999999999999999 rounded to 0 places", [&] { return Decimal::from("-0.999999999999999999").rounded(0); },
         "-1"},
    };
    for (const Case& c : cases) {
        if (c.result) {
            EXPECT_EQ(c.operation().to_string(), c.result) << c.what;
        } else {
            // The division cases dereference the optional, so an overflow has to throw inside
            // divided(); an empty result is kept for a zero divisor.
            EXPECT_THROW(c.operation(), morvantis::DecimalOverflow) << c.what;
        }
    }
}

TEST(Decimal, ComparesValuesOfAnySize) {
    const Decimal largest = Decimal::from_units(kLargestUnits, 0);
    // Bringing the largest value to 18 places would need about 1.7e56, far past the mantissa. The
    // comparison still has to answer, without throwing or wrapping.
    EXPECT_GT(largest, Decimal::from("0.000000000000000001"));
    EXPECT_LT(-largest, Decimal::from("-0.000000000000000001"));
    // At 18 places 1e20 has the mantissa 1e38, and the other value is just one unit more, so a
    // comparison by way of doubles would call them equal.
    EXPECT_LT(Decimal::from("100000000000000000000"), wide("100000000000000000000000000000000000001", 18));
    EXPECT_EQ(Decimal::from("100000000000000000000"), wide("100000000000000000000000000000000000000", 18));
    EXPECT_GT(Decimal::from("-100000000000000000000"), -wide("100000000000000000000000000000000000001", 18));
}

// Mantissas that fit in 64 bits are worked in 64 bits (or in 128 without
// checks); results at and past that edge, of either sign and at differing
// scales, are the exact ones all the same.
TEST(Decimal, ResultsAroundSixtyFourBitMantissasAreExact) {
    constexpr std::int64_t kMax64 = INT64_MAX;
    const Decimal max64 = Decimal(kMax64);
    // The same mantissa read as cents: 92233720368547758.07, so that adding 0.01 takes it one past
    // the 64-bit maximum.
    const Decimal max64_cents = Decimal::from_units(kMax64, 2);
    struct Case {
        const char* what;
        std::function<Decimal()> operation;
        const char* result;
    };
    // Several cases land exactly on a half. 9.223372036854775807 * 1.5 is 13.8350580552821637105,
    // whose 19th place is a 5, and so ends in 711. The tiny product is -15 at scale 19 and becomes
    // -2 at scale 18. kMax64 - 2 ends in 805, so 58.05 rounds to 58.1, and kMax64 - 7 ends in 800,
    // which leaves zeros to drop.
    const Case cases[] = {
        {"sum past 64 bits", [&] { return max64_cents + Decimal::from("0.01"); }, "92233720368547758.08"},
        {"difference past 64 bits", [&] { return -max64_cents - Decimal::from("0.01"); }, "-92233720368547758.08"},
        {"two negatives", [&] { return -max64 + -max64; }, "-18446744073709551614"},
        {"differing scales", [&] { return max64_cents - Decimal::from("0.000001"); }, "92233720368547758.069999"},
        {"square of the largest", [&] { return max64 * max64; }, "85070591730234615847396907784232501249"},
        {"product cut to 18 places, half up",
         [&] { return Decimal::from_units(kMax64, 18) * Decimal::from("1.5"); }, "13.835058055282163711"},
        {"negative product cut to 18 places",
         [&] { return Decimal::from_units(kMax64, 18) * Decimal::from("-1.5"); }, "-13.835058055282163711"},
        {"tiny product, half away from zero",
         [&] { return Decimal::from("-0.000000001") * Decimal::from("0.0000000015"); }, "-0.000000000000000002"},
        {"quotient past 64 bits", [&] { return *max64.divided(Decimal(3), 18); },
         "3074457345618258602.333333333333333333"},
        {"negative quotient past 64 bits", [&] { return *(-max64).divided(Decimal(3), 18); },
         "-3074457345618258602.333333333333333333"},
        {"negative quotient, half away from zero", [&] { return *Decimal(-2).divided(Decimal(3), 18); },
         "-0.666666666666666667"},
        {"the divisor scaled up", [&] { return *Decimal::from("-0.5").divided(Decimal(1), 0); }, "-1"},
        {"rounding a half", [&] { return Decimal::from_units(kMax64 - 2, 2).rounded(1); }, "92233720368547758.1"},
        {"rounding a negative half", [&] { return Decimal::from_units(-(kMax64 - 2), 2).rounded(1); },
         "-92233720368547758.1"},
        {"rounding a negative down", [&] { return (-max64_cents).rounded(0); }, "-92233720368547758"},
        {"padding to 18 places", [&] { return max64.rounded(18); }, "9223372036854775807.000000000000000000"},
        {"the 64-bit minimum", [&] { return Decimal(INT64_MIN) + Decimal(); }, "-9223372036854775808"},
        {"zeros dropped", [&] { return Decimal::from_units(-(kMax64 - 7), 2).normalized(); }, "-92233720368547758"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.operation().to_string(), c.result) << c.what;

    // One more digit after the point takes the right side's mantissa past 64 bits, while the left
    // side's still fits.
    EXPECT_GT(max64, Decimal::from("9223372036854775806.9"));
    EXPECT_LT(-max64, Decimal::from("-9223372036854775806.9"));
    EXPECT_EQ(max64, wide("9223372036854775807000000000000000000", 18));
    EXPECT_LT(Decimal::from("-0.000000000000000001"), Decimal(0));
}
