#pragma once
// The statements' formulas: terms such as Y1K101 or E1Z571 joined by "+"
// and "-", evaluated strictly from the left. A term is a two-character item
// (Y1 to Y6 built in, the others rows of `cwgs`), the type letter K (the
// account and every account whose code begins with it) or Z (the account
// alone), in either case, and a run of digits. A rest of 4 characters or
// fewer is never evaluated; an operator other than "+" and "-" makes the
// term after it count for nothing.
//
// A FormulaBook reads the chart's balance columns (`km_code1`: ccode, x1 to
// x6) and the formula items (`cwgs`) once, and evaluates every formula of a
// refresh from that read: nothing is written, no scratch column is used. A
// term sums every account it names, whatever its class. A built-in item
// counts a NULL column as 0; an item of `cwgs` follows SQL: an account whose
// expression is NULL is skipped, a sum of nothing but NULLs is 0. An item
// with no row (or an expression outside our grammar), and a K term without
// digits (which would name the whole chart), give "公式输入无效！"; a code
// matching no account "科目代码：" + code + "不存在！"; an item that divides
// by zero or passes what a Decimal holds for an account the term names
// "科目代码：" + code + "的公式项目" + item + "除数为零！" (or the overflow's
// message), as a sum too large to hold gives the overflow's message. Each
// stops the formula and leaves the total of the terms before it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/decimal.h"
#include "ledger/statements/formula_item_expression.h"

namespace morvantis::db {
class Connection;
}
namespace morvantis::ledger::statements {

inline constexpr const char* kInvalidFormulaMessage = "公式输入无效！";

// "科目代码：" + code + "不存在！"
std::string missing_account_code_message(std::string_view code);

struct FormulaValue {
    Decimal total;
    std::optional<std::string> message;  // why the formula stopped early
};

// One account of the chart as the evaluator reads it.
struct FormulaAccount {
    std::string code;
    BalanceColumns balances;
};

// One row of `cwgs`: the item code and its expression.
struct FormulaItem {
    std::string item;
    std::string expression;
};

class FormulaBook {
public:
    // Reads km_code1 and cwgs on the connection. Throws db::DbError.
    static FormulaBook read(db::Connection& connection);
    // The same from rows in hand; for an item named twice the first counts.
    static FormulaBook from_rows(std::vector<FormulaAccount> accounts, std::vector<FormulaItem> items);

    FormulaValue evaluate(std::string_view formula) const;

    struct Data;

private:
    explicit FormulaBook(std::shared_ptr<Data> data) : data_(std::move(data)) {}
    // Shared by copies; holds the per-item sums worked out on first use.
    std::shared_ptr<Data> data_;
};

}  // namespace morvantis::ledger::statements
