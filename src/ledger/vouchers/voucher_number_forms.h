#pragma once
// The forms the voucher windows write numbers in: the general form (as many
// digits as the number needs, at most 15 significant, no trailing zeros:
// 650, 7.5, 0), the four-decimal form "0.0000", and the one form each number
// column of the lines keeps, whether a line is loaded or typed.
#include <string>
#include <string_view>

#include "common/decimal.h"

namespace morvantis::ledger {

std::string general_number_text(const Decimal& value);

// A text that is a number in the four-decimal form; any other text ("J",
// "") unchanged.
std::string four_decimal_text(std::string_view text);

// The decimals a number column of the lines shows: the debit and credit
// amounts 4, the currency amount, quantity and unit price 2.
int voucher_cell_places(int column);
// A number in its column's form (rounded half away from zero): a new line's
// 0 beside a typed amount reads like the amount.
std::string voucher_cell_text(int column, const Decimal& value);
// The debit and credit totals under the lines: "0.00".
std::string voucher_total_text(const Decimal& value);

}  // namespace morvantis::ledger
