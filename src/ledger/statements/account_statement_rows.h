#pragma once
// What the statements made of one row per account share: the accounts of
// the chart, the figures of a refresh's formulas as the result tables keep
// them, and the rewrite of a result table.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/decimal.h"
#include "ledger/statements/report_formula.h"
#include "platform/db/value.h"

namespace morvantis::db {
class Connection;
}
namespace morvantis::ledger::statements {

// Decimals the result tables keep of an amount (numeric(20,4)).
inline constexpr int kStatementAmountPlaces = 4;

struct ChartAccount {
    std::string code;  // trimmed
    std::string name;
    int grade = 0;
};

// Every account of `km_code1`, in code order. Throws db::DbError.
std::vector<ChartAccount> read_chart_accounts(db::Connection& connection);

// Whether the code begins with one of the three-character groups.
bool in_account_groups(std::string_view code, std::initializer_list<std::string_view> groups);

// A level-1 code of the statements' totals: exactly 3 characters, trimmed.
bool is_level_one_code(std::string_view code);

// The formulas of one refresh, all evaluated from one read of the chart,
// the evaluator's messages kept in the order met.
class StatementFormulas {
public:
    // Reads the chart's balances and the formula items. Throws db::DbError.
    explicit StatementFormulas(db::Connection& connection);

    // The formula's value as its result table keeps it (4 decimals); an
    // empty formula is 0.
    Decimal figure(std::string_view formula);
    const std::vector<std::string>& notices() const { return notices_; }

private:
    FormulaBook book_;
    std::vector<std::string> notices_;
};

// One transaction, with `table` locked against another client's rewrite
// until it commits: deletes every row of `table`, inserts `rows` (one value
// per column of `columns`) in order, so that their `ID`s follow it, then
// runs `also`, the rest of the same rewrite. On a failure nothing changes
// and db::DbError reaches the caller.
void rewrite_result_table(db::Connection& connection, std::string_view table, const std::vector<std::string>& columns,
                          std::vector<db::Row> rows, const std::function<void()>& also = {});

}  // namespace morvantis::ledger::statements
