/*
 * Ties the Expense window family to the shared expense_family object, so the catalogue's expense
 * windows take their special behaviour from it.
 */
#include "finance/documents/expense_windows.h"

#include "documents/business_document_window.h"
#include "finance/documents/expense_family.h"
#include "kinds/window_facet.h"

namespace morvantis::finance {

void register_expense_document_windows(session::WindowCatalog& catalog) {
    documents::register_document_windows(catalog, kinds::WindowFamily::Expense, expense_family());
}

}  // namespace morvantis::finance
