#include "finance/finance_windows.h"

#include "finance/documents/expense_windows.h"
#include "finance/registers/payment_register_windows.h"
#include "finance/registers/salary_cashier_windows.h"

namespace morvantis::finance {

void register_finance_windows(session::WindowCatalog& catalog) {
    register_payment_register_windows(catalog);
    register_salary_cashier_windows(catalog);
    register_expense_document_windows(catalog);
}

}  // namespace morvantis::finance
