/*
 * Gathers the finance window registrations behind one call. Each group adds its own windows to the
 * same catalogue, so a new finance group needs its register call added here to be reached this
 * way.
 */
#include "finance/finance_windows.h"

#include "finance/arap/windows/arap_windows.h"
#include "finance/documents/windows/expense_windows.h"
#include "finance/rebates/windows/rebate_windows.h"
#include "finance/registers/windows/payment_register_windows.h"
#include "finance/registers/windows/salary_cashier_windows.h"

namespace morvantis::finance {

void register_finance_windows(session::WindowCatalog& catalog) {
    register_payment_register_windows(catalog);
    register_salary_cashier_windows(catalog);
    register_expense_document_windows(catalog);
    arap::register_arap_windows(catalog);
    rebates::register_rebate_windows(catalog);
}

}  // namespace morvantis::finance
