#pragma once
// The expense family's constants of each of its kinds: what the expense
// claim, the other income and the two current-account expense documents
// do differently in the one business document window, beyond the window
// facet every kind has: their voucher and whether the save holds each
// account to its monthly limit.
#include <string>
#include <string_view>

namespace morvantis::kinds {
struct DocumentKind;
}

namespace morvantis::finance {

struct ExpenseSteps {
    // The document's voucher: numbered by the prefix and the document number,
    // of this voucher type.
    std::string_view voucher_prefix;
    std::string_view voucher_type;
    // The lines stand on the debit side and the total on the credit side of
    // the header's balancing account; false: the sides exchanged.
    bool lines_on_debit = true;
    // The save cuts each line so that its account's total of the month stays
    // within the account's monthly limit.
    bool checks_month_limit = false;
};

// The column of the chart (`km_code1`) a line's typed account code is looked
// up by, in the line layout's account lookup.
inline constexpr const char* kAccountLookupColumn = "ccode";

// The expense steps of `kind`; nullptr for a kind outside the expense family.
const ExpenseSteps* expense_steps(const kinds::DocumentKind& kind);

// The voucher number of document `number` of `kind`: the prefix and the
// trimmed number ("B20240315001").
std::string expense_voucher_number(const ExpenseSteps& steps, std::string_view number);

}  // namespace morvantis::finance
