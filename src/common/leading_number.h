#pragma once
// "The number of a text", as typed values are read throughout the system:
// the number the text begins with.
#include <string_view>

#include "common/decimal.h"

namespace morvantis {

// Blanks anywhere are skipped; then an optional sign, digits with at most
// one decimal point, and an exponent ("e" or "E", an optional sign and its
// digits) are taken up to the first character that cannot continue the
// number, so "12abc" is 12, "1,000" is 1 and "1.5e3" is 1500; an exponent
// without digits is no exponent ("2e" is 2). 0 for a text that begins with
// no number, and for one too large or too small to hold. Exact, so codes of
// 20 digits compare right.
Decimal leading_number(std::string_view text);

}  // namespace morvantis
