#pragma once
// The two forms the voucher windows write numbers in: the general form
// (as many digits as the number needs, at most 15 significant, no trailing
// zeros: 650, 7.5, 0) and the four-decimal form "0.0000" of the debit and
// credit amounts.
#include <string>
#include <string_view>

#include "common/decimal.h"

namespace morvantis::ledger {

std::string general_number_text(const Decimal& value);

// A text that is a number in the four-decimal form; any other text ("J",
// "") unchanged.
std::string four_decimal_text(std::string_view text);

}  // namespace morvantis::ledger
