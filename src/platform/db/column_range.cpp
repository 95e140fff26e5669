/*
 * Judges a decimal by its units, the whole number left when the decimal point is dropped, against
 * a power of ten. kept_digits and kept_scale reduce a column type to two bounded numbers that the
 * fit check and the limit share, so a refusal names the bound that was applied. check_parameter
 * looks at no column type and tests the number itself.
 */
#include "platform/db/column_range.h"

#include <algorithm>
#include <cstdint>

#include "platform/db/errors.h"

namespace morvantis::db {
namespace {

// 128 bits hold powers up to 10^38; the callers here ask for 15 digits at most.
__int128 power_of_ten(int digits) {
    __int128 p = 1;
    for (int i = 0; i < digits; ++i) p *= 10;
    return p;
}

}  // namespace

int kept_digits(const ColumnType& type) { return std::clamp(type.precision, 0, kExactDigits); }

int kept_scale(const ColumnType& type) { return std::clamp(type.scale, 0, Decimal::max_scale); }

bool fits_column(const Decimal& value, const ColumnType& type) {
    // Rounding comes first because it can add a digit: 9.995 for numeric(3,2) becomes 10.00, which
    // is 1000 units and not below 10^3.
    __int128 units = value.rounded(kept_scale(type)).units();
    if (units < 0) units = -units;
    return units < power_of_ten(kept_digits(type));
}

Decimal column_limit(const ColumnType& type) {
    int digits = std::max(kept_digits(type), 0);
    // For numeric(5,2) this is 99999 units at scale 2, or 999.99.
    return Decimal::from_units(power_of_ten(digits) - 1, kept_scale(type));
}

Decimal fit_to_column(const Decimal& value, const ColumnType& type, std::string_view table, std::string_view column) {
    Decimal rounded = value.rounded(kept_scale(type));
    // The message shows the value as it was given, not the rounded one.
    if (!fits_column(rounded, type))
        throw DbError(DbError::Kind::OutOfRange, out_of_range_message(table, column, column_limit(type), value.to_string()),
                      std::string(table), std::string(column));
    return rounded;
}

namespace {

std::string column_words(std::string_view table, std::string_view column) {
    // Without a column the table is left out of the message too.
    if (column.empty()) return {};
    std::string words = "字段" + std::string(column);
    if (!table.empty()) words += "(表" + std::string(table) + ")";
    return words + "的";
}

}  // namespace

void check_parameter(const Decimal& value, std::string_view table, std::string_view column) {
    // Trailing zeros after the point must not count as significant digits.
    Decimal n = value.normalized();
    __int128 units = n.units() < 0 ? -n.units() : n.units();
    // 1234567890123456 has 16 digits but passes as a 64-bit whole number; 12345678901234.56 is
    // refused.
    bool exact = units < power_of_ten(kExactDigits) || (n.scale() == 0 && units <= INT64_MAX);
    if (!exact)
        throw DbError(DbError::Kind::OutOfRange,
                      column_words(table, column) + "数值的有效数字超过" + std::to_string(kExactDigits) +
                          "位, 不能精确保存: " + value.to_string(),
                      std::string(table), std::string(column));
}

void check_column_parameter(const Value& value, std::string_view table, std::string_view column) {
    if (auto* d = value.decimal_if()) check_parameter(*d, table, column);
}

std::string out_of_range_message(std::string_view table, std::string_view column, const Decimal& limit,
                                 std::string_view value) {
    std::string message = column_words(table, column) + "数值超出范围";
    if (!value.empty()) message += ": " + std::string(value);
    return message + ", 绝对值最大为 " + limit.to_string();
}

}  // namespace morvantis::db
