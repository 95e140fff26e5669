#pragma once
// The expression of a formula item (`cwgs.xm_fieldname`): the amount of one
// account from its balance columns. Our own small grammar, never joined into
// SQL: numbers, x1 to x6 (either case), + - * / and parentheses, and
// coalesce(col,0) or isnull(col,0) of a column. Anything else is refused
// with "公式输入无效！" when the item is saved, and counts as an item without
// a row when a formula names it.
#include <string_view>

namespace morvantis::ledger::statements {

bool is_valid_item_expression(std::string_view expression);

}  // namespace morvantis::ledger::statements
