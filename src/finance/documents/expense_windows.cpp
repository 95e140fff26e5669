#include "finance/documents/expense_windows.h"

namespace morvantis::finance {

void register_expense_document_windows(session::WindowCatalog&) {}

}  // namespace morvantis::finance
