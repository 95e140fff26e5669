#pragma once
// The expression of a formula item (`cwgs.xm_fieldname`): the amount of one
// account from its balance columns. Our own small grammar, never joined into
// SQL: numbers, x1 to x6 (either case), + - * / (and unary minus) and
// parentheses, and coalesce(col,0) or isnull(col,0) of a column; blanks
// between the parts. Anything else is refused with "公式输入无效！" when the
// item is saved, and counts as an item without a row when a formula names
// it.
#include <array>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "common/decimal.h"

namespace morvantis::ledger::statements {

bool is_valid_item_expression(std::string_view expression);

// One account's balance columns x1 to x6; nullopt is NULL.
using BalanceColumns = std::array<std::optional<Decimal>, 6>;

// An expression that divides a value by zero for an account: as the
// database's own division would, it fails rather than give a figure.
class ItemDivisionByZero : public std::domain_error {
public:
    ItemDivisionByZero() : std::domain_error("除数为零！") {}
};

// A parsed expression, evaluated per account as the database would: a NULL
// column makes the value NULL unless coalesce or isnull wraps it.
class ItemExpression {
public:
    // nullopt when the text is not an expression of the grammar.
    static std::optional<ItemExpression> parse(std::string_view expression);

    // The account's value; nullopt (NULL) when a NULL column reaches it
    // unwrapped. Throws ItemDivisionByZero when it divides a value by zero,
    // DecimalOverflow when a step's result is too large to hold.
    std::optional<Decimal> value(const BalanceColumns& columns) const;

    struct Step {
        enum class Kind { Number, Column, ColumnOr, Negate, Add, Subtract, Multiply, Divide } kind;
        int column = 0;  // 0 to 5 for x1 to x6
        Decimal number;  // the number, or what a NULL column counts as
    };

private:
    std::vector<Step> steps_;  // postfix order
};

}  // namespace morvantis::ledger::statements
