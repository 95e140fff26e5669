#pragma once
// One database value: null, whole number, exact decimal or text.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/decimal.h"

namespace morvantis::db {

class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}                                  // NOLINT
    Value(int v) : data_(static_cast<std::int64_t>(v)) {}     // NOLINT
    Value(std::int64_t v) : data_(v) {}                       // NOLINT
    Value(const Decimal& v) : data_(v) {}                     // NOLINT
    Value(std::string v) : data_(std::move(v)) {}             // NOLINT
    Value(const char* v) : data_(std::string(v)) {}           // NOLINT
    Value(std::string_view v) : data_(std::string(v)) {}      // NOLINT

    bool is_null() const { return std::holds_alternative<std::monostate>(data_); }
    bool is_integer() const { return std::holds_alternative<std::int64_t>(data_); }
    bool is_decimal() const { return std::holds_alternative<Decimal>(data_); }
    bool is_text() const { return std::holds_alternative<std::string>(data_); }
    bool is_number() const { return is_integer() || is_decimal(); }

    // Text as the system shows it: numbers in plain notation, null as "".
    std::string text() const;
    // The number, also from numeric text; nullopt for null and other text.
    std::optional<Decimal> decimal() const;
    // Decimal or 0, for sums and amounts where null counts as nothing.
    Decimal decimal_or_zero() const { return decimal().value_or(Decimal()); }
    std::optional<std::int64_t> integer() const;

    const std::string* text_if() const { return std::get_if<std::string>(&data_); }
    const Decimal* decimal_if() const { return std::get_if<Decimal>(&data_); }
    const std::int64_t* integer_if() const { return std::get_if<std::int64_t>(&data_); }

    // Made the text `text`, in the room a text value already had: a row
    // filled again and again allocates once per field.
    void assign_text(std::string_view text) {
        if (auto* held = std::get_if<std::string>(&data_))
            held->assign(text);
        else
            data_ = std::string(text);
    }

    bool operator==(const Value& other) const;

private:
    std::variant<std::monostate, std::int64_t, Decimal, std::string> data_;
};

using Params = std::vector<Value>;
using Row = std::vector<Value>;

}  // namespace morvantis::db
