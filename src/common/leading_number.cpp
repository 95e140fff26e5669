/*
 * Copies the text without its blanks, walks that copy once to collect the characters of a number,
 * and leaves the conversion to Decimal::parse.
 */
#include "common/leading_number.h"

#include <string>

namespace morvantis {

namespace leading_number_detail {

bool skipped(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace leading_number_detail


Decimal leading_number(std::string_view text) {
    std::string blankless;
    for (char c : text)
        if (!leading_number_detail::skipped(c)) blankless += c;
    std::size_t i = 0;
    std::string number;
    if (i < blankless.size() && (blankless[i] == '+' || blankless[i] == '-')) number += blankless[i++];
    bool point = false, digits = false;
    for (; i < blankless.size(); ++i) {
        char c = blankless[i];
        if (leading_number_detail::is_digit(c)) {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        number += c;
    }
    // A sign or a point alone, as in "-.", has been collected by now but holds no digit, so the
    // parser is never asked.
    if (!digits) return Decimal();
    // The exponent counts only with a digit after its letter and sign.
    if (i < blankless.size() && (blankless[i] == 'e' || blankless[i] == 'E')) {
        std::size_t j = i + 1;
        // Gathered apart from `number` and joined only after a digit: "2e+" leaves "2", while
        // "1.5E3" goes to the parser as "1.5e3".
        std::string exponent = "e";
        if (j < blankless.size() && (blankless[j] == '+' || blankless[j] == '-')) exponent += blankless[j++];
        std::size_t first_digit = j;
        while (j < blankless.size() && leading_number_detail::is_digit(blankless[j])) exponent += blankless[j++];
        if (j > first_digit) number += exponent;
    }
    return Decimal::parse(number).value_or(Decimal());
}

}  // namespace morvantis
