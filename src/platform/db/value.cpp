/*
 * Converts a value between its stored kinds on request and compares values; integer() goes through
 * decimal() for anything not stored as an integer.
 */
#include "platform/db/value.h"

namespace morvantis::db {

std::string Value::text() const {
    if (auto* s = text_if()) return *s;
    if (auto* i = integer_if()) return std::to_string(*i);
    if (auto* d = decimal_if()) return d->to_string();
    return {};
}

std::optional<Decimal> Value::decimal() const {
    if (auto* d = decimal_if()) return *d;
    if (auto* i = integer_if()) return Decimal(*i);
    if (auto* s = text_if()) return Decimal::parse(*s);
    return std::nullopt;
}

std::optional<std::int64_t> Value::integer() const {
    if (auto* i = integer_if()) return *i;
    if (auto d = decimal()) return d->to_int64();
    return std::nullopt;
}

bool Value::operator==(const Value& other) const {
    // Null equals null here, unlike in SQL, and nothing else.
    if (is_null() || other.is_null()) return is_null() && other.is_null();
    // Integers are widened to Decimal first, so the stored kind does not matter; text "5" never
    // equals the number 5.
    if (is_number() && other.is_number()) return *decimal() == *other.decimal();
    if (is_text() && other.is_text()) return *text_if() == *other.text_if();
    return false;
}

}  // namespace morvantis::db
