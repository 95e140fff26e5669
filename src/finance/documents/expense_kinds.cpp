/*
 * Holds the voucher rules of four expense windows in a table built on first use, and forms voucher
 * numbers from them.
 */
#include "finance/documents/expense_kinds.h"

#include <string>

#include "common/text.h"
#include "documents/family_steps.h"

namespace morvantis::finance {

namespace {

documents::FamilySteps<ExpenseSteps> make_expense_steps() {
    documents::FamilySteps<ExpenseSteps> steps;
    // The flags are lines_on_debit, then checks_month_limit; only FRMBXD sets the second.
    steps["FRMBXD"] = {"B", "付款凭证", true, true};
    steps["FRMQTSR"] = {"Q", "收款凭证", false, false};
    steps["FRMWLFY"] = {"G", "转帐凭证", true, false};
    steps["FRMWLFYKH"] = {"Y", "转帐凭证", false, false};
    return steps;
}

}  // namespace

const ExpenseSteps* expense_steps(const kinds::DocumentKind& kind) {
    // Static, so a pointer into the table outlives the call.
    static const documents::FamilySteps<ExpenseSteps> steps = make_expense_steps();
    return documents::find_family_steps(steps, kinds::WindowFamily::Expense, kind);
}

std::string expense_voucher_number(const ExpenseSteps& steps, std::string_view number) {
    return std::string(steps.voucher_prefix) + trim(number);
}

}  // namespace morvantis::finance
