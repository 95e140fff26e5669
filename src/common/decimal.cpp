#include "common/decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace morvantis {
namespace {

using Magnitude = unsigned __int128;

// The largest mantissa; its negative is the smallest (the one value below,
// whose negative does not exist, is never made).
constexpr __int128 kMaxUnits = static_cast<__int128>(~Magnitude(0) >> 1);

[[noreturn]] void overflow() { throw DecimalOverflow(); }

__int128 held(__int128 units) {
    if (units < -kMaxUnits) overflow();
    return units;
}

__int128 checked_add(__int128 a, __int128 b) {
    __int128 sum;
    if (__builtin_add_overflow(a, b, &sum)) overflow();
    return held(sum);
}

using decimal_detail::fits_64;

constexpr std::array<Magnitude, 39> kPowersOfTen = [] {
    std::array<Magnitude, 39> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
}();

// 10^18, the largest power of ten below 2^63: a mantissa that fits_64 times
// a power up to it stays below 2^123, far inside the mantissa.
constexpr int kSmallPower = 18;

// 10^n for 0 <= n <= 38 (10^38 is the largest power the mantissa holds).
Magnitude pow10(int n) {
    if (n > 38) overflow();
    return n <= 0 ? 1 : kPowersOfTen[static_cast<std::size_t>(n)];
}

Magnitude magnitude(__int128 v) { return v < 0 ? Magnitude(-v) : Magnitude(v); }

// Where a product or a scaled operand passes 128 bits, the work goes on in
// 256: high and low halves.
struct Wide {
    Magnitude high = 0;
    Magnitude low = 0;
};

Wide wide_product(Magnitude a, Magnitude b) {
    const Magnitude mask = ~std::uint64_t(0);
    Magnitude a0 = a & mask, a1 = a >> 64, b0 = b & mask, b1 = b >> 64;
    Magnitude p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    Magnitude middle = (p00 >> 64) + (p01 & mask) + (p10 & mask);
    return {p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64), (middle << 64) | (p00 & mask)};
}

bool wide_less(const Wide& a, const Wide& b) { return a.high < b.high || (a.high == b.high && a.low < b.low); }

Wide wide_minus(const Wide& a, const Wide& b) {
    return {a.high - b.high - (a.low < b.low ? 1 : 0), a.low - b.low};
}

// n / d (d not zero, below 2^255), the quotient and the remainder.
Wide wide_divide(const Wide& n, const Wide& d, Wide& remainder) {
    Wide q, r;
    for (int bit = 255; bit >= 0; --bit) {
        const Magnitude next = bit >= 128 ? (n.high >> (bit - 128)) & 1 : (n.low >> bit) & 1;
        r = {(r.high << 1) | (r.low >> 127), (r.low << 1) | next};
        q = {(q.high << 1) | (q.low >> 127), q.low << 1};
        if (!wide_less(r, d)) {
            r = wide_minus(r, d);
            q.low |= 1;
        }
    }
    remainder = r;
    return q;
}

// n / d rounded half away from zero, as a mantissa of `sign`; throws when
// the quotient passes the mantissa.
__int128 wide_quotient(const Wide& n, const Wide& d, int sign) {
    Wide r;
    Wide q = wide_divide(n, d, r);
    if (!wide_less(r, wide_minus(d, r))) {
        q.low += 1;
        if (q.low == 0) q.high += 1;
    }
    if (q.high != 0 || q.low > Magnitude(kMaxUnits)) overflow();
    return sign < 0 ? -static_cast<__int128>(q.low) : static_cast<__int128>(q.low);
}

// Divides rounding half away from zero; divisor positive.
__int128 div_round(__int128 n, __int128 d) {
    if (fits_64(n) && d <= INT64_MAX) {
        const auto n64 = static_cast<std::int64_t>(n), d64 = static_cast<std::int64_t>(d);
        std::int64_t q = n64 / d64;
        std::int64_t r = n64 % d64;
        if (r < 0) r = -r;
        if (r >= d64 - r) q += (n64 < 0 ? -1 : 1);
        return q;
    }
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) r = -r;
    if (r >= d - r) q += (n < 0 ? -1 : 1);
    return q;
}

__int128 rescale_up(__int128 units, int by) {
    if (units == 0 || by == 0) return units;
    if (fits_64(units) && by > 0 && by <= kSmallPower)
        return units * static_cast<__int128>(kPowersOfTen[static_cast<std::size_t>(by)]);
    __int128 scaled;
    if (__builtin_mul_overflow(units, static_cast<__int128>(pow10(by)), &scaled)) overflow();
    return held(scaled);
}

int digit_count(__int128 v) {
    if (v < 0) v = -v;
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

}  // namespace

Decimal Decimal::held_units(__int128 units, int scale) {
    Decimal d;
    d.units_ = held(units);
    d.scale_ = scale;
    if (scale > max_scale) d = d.rounded(max_scale);
    return d;
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    __int128 units = 0;
    int scale = 0;
    int digits = 0;
    int significant = 0;
    bool point = false;
    int dropped_exponent = 0;  // digits beyond max_scale, rounded below
    std::size_t i = 0;
    int last_dropped_first = -1;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == '.') {
            if (point) return std::nullopt;
            point = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        ++digits;
        if (point && scale >= max_scale + 1) {
            // Beyond what we keep: only the first dropped digit matters for rounding.
            if (last_dropped_first < 0) last_dropped_first = c - '0';
            ++dropped_exponent;
            continue;
        }
        if (significant > 0 || c != '0') ++significant;
        if (significant > 36) return std::nullopt;  // out of range
        units = units * 10 + (c - '0');
        if (point) ++scale;
    }
    if (digits == 0) return std::nullopt;
    int exponent = 0;
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
        ++i;
        bool exp_negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            exp_negative = text[i] == '-';
            ++i;
        }
        if (i >= text.size()) return std::nullopt;
        for (; i < text.size(); ++i) {
            char c = text[i];
            if (c < '0' || c > '9') return std::nullopt;
            exponent = exponent * 10 + (c - '0');
            if (exponent > 60) return std::nullopt;
        }
        if (exp_negative) exponent = -exponent;
    }
    Decimal d;
    d.units_ = negative ? -units : units;
    d.scale_ = scale;
    if (last_dropped_first >= 5) d.units_ += negative ? -1 : 1;
    if (exponent > 0) {
        int from_scale = std::min(exponent, d.scale_);
        d.scale_ -= from_scale;
        int rest = exponent - from_scale;
        if (rest > 0) {
            if (digit_count(d.units_) + rest > 37) return std::nullopt;
            d.units_ *= static_cast<__int128>(pow10(rest));
        }
    } else if (exponent < 0) {
        d.scale_ += -exponent;
        if (d.scale_ > max_scale) d = d.rounded(max_scale);
    }
    if (d.scale_ > max_scale) d = d.rounded(max_scale);
    return d;
}

Decimal Decimal::from(std::string_view text) {
    auto d = parse(text);
    if (!d) throw std::invalid_argument("not a decimal number: " + std::string(text));
    return *d;
}

Decimal Decimal::from_double(double value) {
    if (!std::isfinite(value)) return Decimal();
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    auto d = parse(std::string_view(buffer, result.ptr - buffer));
    return d ? *d : Decimal();
}

Decimal Decimal::rescaled(int places) const {
    if (places < 0) places = 0;
    if (places > max_scale) places = max_scale;
    if (places == scale_) return *this;
    Decimal d;
    if (places >= scale_) {
        d.units_ = rescale_up(units_, places - scale_);
    } else {
        d.units_ = div_round(units_, static_cast<__int128>(pow10(scale_ - places)));
    }
    d.scale_ = places;
    return d;
}

Decimal Decimal::rounded_significant(int digits) const {
    if (units_ == 0) return *this;
    int have = digit_count(units_);
    if (have <= digits) return *this;
    int drop = have - digits;
    if (drop <= scale_) return rounded(scale_ - drop);
    // Rounding inside the whole part: round, then restore the magnitude.
    Decimal whole = rounded(0);
    __int128 p = static_cast<__int128>(pow10(drop - scale_));
    Decimal d;
    if (__builtin_mul_overflow(div_round(whole.units_, p), p, &d.units_)) overflow();
    held(d.units_);
    d.scale_ = 0;
    return d;
}

Decimal Decimal::normalized() const {
    Decimal d = *this;
    if (fits_64(d.units_)) {
        auto units = static_cast<std::int64_t>(d.units_);
        while (d.scale_ > 0 && units % 10 == 0) {
            units /= 10;
            --d.scale_;
        }
        d.units_ = units;
        return d;
    }
    while (d.scale_ > 0 && d.units_ % 10 == 0) {
        d.units_ /= 10;
        --d.scale_;
    }
    return d;
}

Decimal Decimal::sum(const Decimal& other) const {
    int s = std::max(scale_, other.scale_);
    return from_units(checked_add(rescale_up(units_, s - scale_), rescale_up(other.units_, s - other.scale_)), s);
}


Decimal Decimal::operator*(const Decimal& other) const {
    Decimal a = normalized();
    Decimal b = other.normalized();
    int s = a.scale_ + b.scale_;
    __int128 units;
    // Two factors that fit_64: the product is below 2^126, inside the mantissa.
    if (fits_64(a.units_) && fits_64(b.units_)) {
        units = a.units_ * b.units_;
        if (s > max_scale) {
            units = div_round(units, static_cast<__int128>(pow10(s - max_scale)));
            s = max_scale;
        }
        return from_units(units, s);
    }
    if (!__builtin_mul_overflow(a.units_, b.units_, &units) && units >= -kMaxUnits) {
        if (s > max_scale) {
            units = div_round(units, static_cast<__int128>(pow10(s - max_scale)));
            s = max_scale;
        }
        return from_units(units, s);
    }
    // The product passes 128 bits: in 256, then cut to max_scale places (or
    // its trailing zeros dropped), which must bring it back.
    const int sign = a.sign() * b.sign();
    Wide product = wide_product(magnitude(a.units_), magnitude(b.units_));
    if (s > max_scale) {
        Decimal d;
        d.units_ = wide_quotient(product, {0, pow10(s - max_scale)}, sign);
        d.scale_ = max_scale;
        return d;
    }
    const Wide ten{0, 10};
    Wide remainder;
    while (s > 0) {
        Wide tenth = wide_divide(product, ten, remainder);
        if (remainder.low != 0) break;
        product = tenth;
        --s;
    }
    Decimal d;
    d.units_ = wide_quotient(product, {0, 1}, sign);
    d.scale_ = s;
    return d;
}

std::optional<Decimal> Decimal::divided(const Decimal& divisor, int places) const {
    if (divisor.units_ == 0) return std::nullopt;
    if (places > max_scale) places = max_scale;
    Decimal a = normalized();
    Decimal b = divisor.normalized();
    // a/b = (ua/10^sa) / (ub/10^sb); result units at `places`:
    // ua * 10^(places + sb - sa) / ub, with a negative exponent moved to the divisor.
    int e = places + b.scale_ - a.scale_;
    __int128 n = a.units_;
    __int128 d = b.units_;
    const Magnitude power = pow10(e >= 0 ? e : -e);
    // The operand scaled fits_64 and the power is at most 10^18: the scaled
    // value is below 2^123, inside the mantissa.
    if (fits_64(e >= 0 ? n : d) && power <= kPowersOfTen[kSmallPower]) {
        (e >= 0 ? n : d) *= static_cast<__int128>(power);
        if (d < 0) {
            n = -n;
            d = -d;
        }
        return from_units(div_round(n, d), places);
    }
    if (!__builtin_mul_overflow(e >= 0 ? n : d, static_cast<__int128>(power), e >= 0 ? &n : &d) &&
        (e >= 0 ? n : d) >= -kMaxUnits) {
        if (d < 0) {
            n = -n;
            d = -d;
        }
        return from_units(div_round(n, d), places);
    }
    // The scaled operand passes 128 bits: the division in 256.
    const int sign = a.sign() * b.sign();
    Wide numerator = e >= 0 ? wide_product(magnitude(a.units_), power) : Wide{0, magnitude(a.units_)};
    Wide denominator = e >= 0 ? Wide{0, magnitude(b.units_)} : wide_product(magnitude(b.units_), power);
    return from_units(wide_quotient(numerator, denominator, sign), places);
}

std::strong_ordering Decimal::compare_scaled(const Decimal& other) const {
    if (sign() != other.sign()) return sign() <=> other.sign();
    // Mantissas that fit_64, at most 18 places apart: at one scale they stay
    // inside the mantissa.
    if (fits_64(units_) && fits_64(other.units_) && std::abs(scale_ - other.scale_) <= kSmallPower) {
        if (scale_ < other.scale_) return rescale_up(units_, other.scale_ - scale_) <=> other.units_;
        return units_ <=> rescale_up(other.units_, scale_ - other.scale_);
    }
    // Same sign: the magnitudes at one scale, in 256 bits so that neither
    // passes what it can hold.
    int s = std::max(scale_, other.scale_);
    Wide a = wide_product(magnitude(units_), pow10(s - scale_));
    Wide b = wide_product(magnitude(other.units_), pow10(s - other.scale_));
    std::strong_ordering by_magnitude = wide_less(a, b)   ? std::strong_ordering::less
                                        : wide_less(b, a) ? std::strong_ordering::greater
                                                          : std::strong_ordering::equal;
    if (sign() >= 0) return by_magnitude;
    return 0 <=> by_magnitude;
}

std::string Decimal::to_string() const {
    // Digits written from the end of a buffer: the mantissa's 39 digits, the
    // zeros before a point a small value needs, the point and the sign.
    char stack[64];
    std::string large;
    const std::size_t room = 44 + static_cast<std::size_t>(std::max(scale_, 0));
    if (room > sizeof stack) large.resize(room);
    char* const end = room > sizeof stack ? large.data() + room : stack + sizeof stack;
    char* at = end;
    unsigned __int128 v = units_ < 0 ? -static_cast<unsigned __int128>(units_) : static_cast<unsigned __int128>(units_);
    int written = 0;
    auto put = [&](unsigned digit) {
        *--at = static_cast<char>('0' + digit);
        if (++written == scale_) *--at = '.';
    };
    while (v > UINT64_MAX) {
        put(static_cast<unsigned>(v % 10));
        v /= 10;
    }
    std::uint64_t small = static_cast<std::uint64_t>(v);
    do {
        put(static_cast<unsigned>(small % 10));
        small /= 10;
    } while (small > 0);
    // A value below one: zeros up to the point, then the one before it.
    while (written < scale_) put(0);
    if (*at == '.') *--at = '0';
    if (units_ < 0) *--at = '-';
    return std::string(at, end);
}

double Decimal::to_double() const {
    double result = 0;
    std::string text = to_string();
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

std::optional<std::int64_t> Decimal::to_int64() const {
    Decimal n = normalized();
    if (n.scale_ != 0) return std::nullopt;
    if (n.units_ > INT64_MAX || n.units_ < INT64_MIN) return std::nullopt;
    return static_cast<std::int64_t>(n.units_);
}

std::string format_amount(const Decimal& value) { return value.fixed(2); }
std::string format_unit_cost(const Decimal& value) { return value.fixed(6); }
std::string format_voucher_amount(const Decimal& value) { return value.fixed(4); }

std::string format_decimal(const Decimal& value, std::string_view pattern) {
    auto point = pattern.find('.');
    int places = point == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - point - 1);
    return value.fixed(places);
}

}  // namespace morvantis
