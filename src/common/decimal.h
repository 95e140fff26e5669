#pragma once
// Exact decimal numbers for quantities, prices and amounts.
//
// A value is an integer mantissa with a decimal scale (digits after the
// point). Addition, subtraction and multiplication are exact; division and
// rounding round half away from zero, as the books are kept.
//
// The mantissa holds 38 digits. An operation whose result it cannot hold
// (an addition, subtraction or product that large, a quotient or a value
// rescaled past it) throws DecimalOverflow rather than give another number.
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace morvantis {

// A result too large for a Decimal. what() is the message for the operator.
class DecimalOverflow : public std::overflow_error {
public:
    DecimalOverflow() : std::overflow_error(kMessage) {}
    static constexpr const char* kMessage = "计算结果超出数值范围！";
};

namespace decimal_detail {
// The mantissas of the values the books carry (quantities, prices, amounts
// and their products) nearly always fit in 64 bits: their arithmetic goes on
// in 64 bits, or in 128 without overflow checks where the result cannot pass
// the mantissa, instead of through the 128-bit divisions and checked
// multiplications of the general path, which a stock replay would pay
// several times on every row. Between -(2^63 - 1) and 2^63 - 1, so that the
// negative of such a mantissa fits too.
constexpr bool fits_64(__int128 units) { return units >= -INT64_MAX && units <= INT64_MAX; }
}  // namespace decimal_detail

class Decimal {
public:
    static constexpr int max_scale = 18;

    Decimal() = default;
    Decimal(std::int64_t whole) : units_(whole), scale_(0) {}  // NOLINT: implicit on purpose
    Decimal(int whole) : units_(whole), scale_(0) {}           // NOLINT

    // "12", "-0.125", "+3.", ".5", "1.5e3"; blanks around are allowed.
    static std::optional<Decimal> parse(std::string_view text);
    // Parses or throws std::invalid_argument; for literals in code and tests.
    static Decimal from(std::string_view text);
    // The decimal that the shortest round-trip text of the double spells,
    // so a stored 2.675 comes back as exactly 2.675.
    static Decimal from_double(double value);
    static Decimal from_units(__int128 units, int scale) {
        // What a read of a stored figure makes: held as it is.
        if (scale <= max_scale && decimal_detail::fits_64(units)) {
            Decimal d;
            d.units_ = units;
            d.scale_ = scale;
            return d;
        }
        return held_units(units, scale);
    }

    int scale() const { return scale_; }
    __int128 units() const { return units_; }
    bool is_zero() const { return units_ == 0; }
    bool is_negative() const { return units_ < 0; }
    int sign() const { return units_ < 0 ? -1 : (units_ > 0 ? 1 : 0); }

    // Rounded half away from zero to `places` digits after the point
    // (a larger scale pads with zeros; DecimalOverflow when that passes
    // the mantissa).
    Decimal rounded(int places) const {
        // A figure already kept at the places asked for, as most are.
        if (places == scale_ && places >= 0 && places <= max_scale) return *this;
        return rescaled(places);
    }
    // Rounded to `digits` significant digits, half away from zero.
    Decimal rounded_significant(int digits) const;
    // The same value with trailing zeros after the point dropped.
    Decimal normalized() const;

    Decimal operator-() const {
        Decimal d = *this;
        d.units_ = -d.units_;
        return d;
    }
    Decimal operator+(const Decimal& other) const {
        // At one scale, two mantissas that fit in 64 bits cannot sum past
        // the mantissa: the sum the general path gives, without its checks.
        if (scale_ == other.scale_ && decimal_detail::fits_64(units_) && decimal_detail::fits_64(other.units_)) {
            Decimal d;
            d.units_ = units_ + other.units_;
            d.scale_ = scale_;
            return d;
        }
        return sum(other);
    }
    Decimal operator-(const Decimal& other) const { return *this + (-other); }
    Decimal operator*(const Decimal& other) const;
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }
    // Quotient rounded half away from zero to `places` digits; nullopt when
    // dividing by zero. Exact however large the operands, as long as the
    // quotient itself can be held (else DecimalOverflow).
    std::optional<Decimal> divided(const Decimal& divisor, int places = 10) const;

    std::strong_ordering operator<=>(const Decimal& other) const {
        if (scale_ == other.scale_) return units_ <=> other.units_;
        return compare_scaled(other);
    }
    bool operator==(const Decimal& other) const { return (*this <=> other) == 0; }

    // Plain text with exactly scale() digits after the point ("-0.130").
    std::string to_string() const;
    // Text rounded to `places` digits after the point: fixed(2) is "0.00".
    std::string fixed(int places) const { return rounded(places).to_string(); }
    double to_double() const;
    // The whole part when the value has no fraction and fits.
    std::optional<std::int64_t> to_int64() const;

private:
    static Decimal held_units(__int128 units, int scale);
    Decimal rescaled(int places) const;
    Decimal sum(const Decimal& other) const;
    std::strong_ordering compare_scaled(const Decimal& other) const;

    __int128 units_ = 0;
    int scale_ = 0;
};

// The number formats the system stores and shows.
std::string format_amount(const Decimal& value);     // "0.00"
std::string format_unit_cost(const Decimal& value);  // "0.000000"
std::string format_voucher_amount(const Decimal& value);  // "0.0000"
// A format pattern such as "0.00", "#.00" or "0.000000": the digits after the point.
std::string format_decimal(const Decimal& value, std::string_view pattern);

}  // namespace morvantis
