#pragma once
// The statements' formulas: terms such as Y1K101 or E1Z571 joined by "+"
// and "-", evaluated strictly from the left. A term is a two-character item
// (Y1 to Y6 built in, the others rows of `cwgs`), the type letter K (the
// account and every account whose code begins with it) or Z (the account
// alone), in either case, and a run of digits. A rest of 4 characters or
// fewer is never evaluated.
//
// A FormulaBook reads the chart's balance columns (`km_code1`: ccode,
// cclass, x1 to x6) and the formula items (`cwgs`) once, in one read, and
// evaluates every formula of a refresh from that read: nothing is written,
// no scratch column is used. A term sums every class it matches. An item
// with no row gives "公式输入无效！", a code matching no account
// "科目代码：" + code + "不存在！"; either stops the formula and leaves the
// total of the terms before it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/decimal.h"

namespace morvantis::db {
class Connection;
}
namespace morvantis::ledger::statements {

inline constexpr const char* kInvalidFormulaMessage = "公式输入无效！";

struct FormulaValue {
    Decimal total;
    std::optional<std::string> message;  // why the formula stopped early
};

class FormulaBook {
public:
    // Reads km_code1 and cwgs on the connection. Throws db::DbError.
    static FormulaBook read(db::Connection& connection);

    FormulaValue evaluate(std::string_view formula) const;

    struct Data;

private:
    explicit FormulaBook(std::shared_ptr<const Data> data) : data_(std::move(data)) {}
    std::shared_ptr<const Data> data_;
};

}  // namespace morvantis::ledger::statements
