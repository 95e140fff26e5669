#pragma once
// What the pivots read of the stock-out lines: only posted lines of a
// normal sale count, each value bound. Shared by the gross-margin and the
// sales performance pivots.
#include <optional>

#include "common/decimal.h"
#include "platform/db/connection.h"

namespace morvantis::ledger::statements {

// The condition every pivot query of `CCD2` carries after its own terms,
// with its two parameters (the sale form and the posted state) to append.
inline constexpr const char* kPivotLineCondition = " and jhxs = ? and rzzt = ?";
db::Params pivot_line_parameters();

// A grouped sum as read: empty when every summed value was empty.
inline std::optional<Decimal> pivot_sum(const db::Value& value) { return value.decimal(); }

// Adds `value` to `sum` where either holds a number: an empty value leaves
// the sum as it is, and an empty sum takes the value.
inline void add_pivot_sum(std::optional<Decimal>& sum, const std::optional<Decimal>& value) {
    if (!value) return;
    sum = sum ? *sum + *value : *value;
}

}  // namespace morvantis::ledger::statements
