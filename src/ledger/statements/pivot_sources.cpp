/*
 * Gives the values bound to the shared line condition, sale form before posted state.
 */
#include "ledger/statements/pivot_sources.h"

#include "kinds/posting_state.h"
#include "kinds/sale_forms.h"

namespace morvantis::ledger::statements {

db::Params pivot_line_parameters() { return {kinds::kNormalSale, kinds::kPosted}; }

}  // namespace morvantis::ledger::statements
