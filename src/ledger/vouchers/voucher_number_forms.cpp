#include "ledger/vouchers/voucher_number_forms.h"

namespace morvantis::ledger {

std::string general_number_text(const Decimal& value) {
    return value.rounded_significant(15).normalized().to_string();
}

std::string four_decimal_text(std::string_view text) {
    auto number = Decimal::parse(text);
    return number ? format_voucher_amount(*number) : std::string(text);
}

}  // namespace morvantis::ledger
