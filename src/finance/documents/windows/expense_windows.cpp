/*
 * Connects the Expense window family with expense_family, the single object that supplies its
 * special behaviour, in one call on the catalogue given.
 */
#include "finance/documents/windows/expense_windows.h"

#include "documents/windows/business_document_window.h"
#include "finance/documents/windows/expense_family.h"
#include "kinds/window_facet.h"

namespace morvantis::finance {

void register_expense_document_windows(session::WindowCatalog& catalog) {
    documents::register_document_windows(catalog, kinds::WindowFamily::Expense, expense_family());
}

}  // namespace morvantis::finance
