#include "ledger/statements/report_formula.h"

namespace morvantis::ledger::statements {

// Placeholder until the evaluator lands.
struct FormulaBook::Data {};

FormulaBook FormulaBook::read(db::Connection&) { return FormulaBook(std::make_shared<const Data>()); }

FormulaValue FormulaBook::evaluate(std::string_view) const { return {}; }

}  // namespace morvantis::ledger::statements
