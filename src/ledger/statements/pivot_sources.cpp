#include "ledger/statements/pivot_sources.h"

#include "kinds/posting_state.h"

namespace morvantis::ledger::statements {

db::Params pivot_line_parameters() { return {kPivotSaleForm, kinds::kPosted}; }

}  // namespace morvantis::ledger::statements
