#include "ledger/statements/formula_item_expression.h"

namespace morvantis::ledger::statements {

bool is_valid_item_expression(std::string_view) { return false; }

}  // namespace morvantis::ledger::statements
