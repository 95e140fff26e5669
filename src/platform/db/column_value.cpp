/*
 * Parses typed text according to the column's kind and gives back the value to bind, or throws.
 * Decimals go on to fit_to_column for rounding and the range check, while whole numbers have to
 * convert to 64 bits.
 */
#include "platform/db/column_value.h"

#include "common/date_text.h"
#include "common/text.h"
#include "platform/db/column_range.h"
#include "platform/db/errors.h"

namespace morvantis::db {

Value column_value_from_text(const ColumnType& type, const std::string& text, std::string_view table,
                             std::string_view column) {
    std::string trimmed = trim(text);
    switch (type.kind) {
    case ColumnType::Kind::Decimal:
    case ColumnType::Kind::Integer:
    case ColumnType::Kind::Identity: {
        // Blanks alone count as empty, since the test is on the trimmed text.
        if (trimmed.empty()) return Value();
        auto number = Decimal::parse(trimmed);
        if (!number) throw DbError(DbError::Kind::Invalid, "请输入数字: " + trimmed);
        if (type.kind == ColumnType::Kind::Decimal) return fit_to_column(*number, type, table, column);
        auto whole = number->to_int64();
        if (!whole) throw DbError(DbError::Kind::Invalid, "请输入整数: " + trimmed);
        return *whole;
    }
    case ColumnType::Kind::Date: {
        if (trimmed.empty()) return Value();
        auto date = parse_date(trimmed);
        if (!date) throw DbError(DbError::Kind::Invalid, "请输入正确的日期: " + trimmed);
        // Writing the parsed date out again gives differently typed forms of a day one stored
        // text.
        return format_date(*date);
    }
    // The untrimmed text is returned, so blanks at either end are kept.
    case ColumnType::Kind::Text: return text;
    }
    return text;
}

}  // namespace morvantis::db
