/*
 * Turns numbers into the cell and total texts of the voucher windows.
 */
#include "ledger/vouchers/voucher_number_forms.h"

#include "ledger/vouchers/voucher_grid.h"

namespace morvantis::ledger {

std::string general_number_text(const Decimal& value) {
    // Normalizing comes after rounding, so zeros the rounding leaves are dropped too.
    return value.rounded_significant(15).normalized().to_string();
}

std::string four_decimal_text(std::string_view text) {
    auto number = Decimal::parse(text);
    return number ? format_voucher_amount(*number) : std::string(text);
}

// So 1.5 reads "1.5000" as a debit and "1.50" as a quantity.
int voucher_cell_places(int column) { return column == kDebitColumn || column == kCreditColumn ? 4 : 2; }

std::string voucher_cell_text(int column, const Decimal& value) { return value.fixed(voucher_cell_places(column)); }

std::string voucher_total_text(const Decimal& value) { return value.fixed(2); }

}  // namespace morvantis::ledger
