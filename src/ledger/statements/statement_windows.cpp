/*
 * Leaves the catalog it is given untouched: the registration body is empty.
 */
#include "ledger/statements/statement_windows.h"

namespace morvantis::ledger::statements {

void register_statement_windows(session::WindowCatalog&) {}

}  // namespace morvantis::ledger::statements
