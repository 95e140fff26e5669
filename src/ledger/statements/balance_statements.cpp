#include "ledger/statements/balance_statements.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/text.h"
#include "ledger/statements/report_formula.h"
#include "platform/db/column_range.h"
#include "platform/db/connection.h"

namespace morvantis::ledger::statements {

namespace {

// A statement whose lines and formulas are rows of its table: the texts
// that name a line in the progress, and each formula column with the value
// column it fills.
struct BalanceStatementLayout {
    const char* table;
    std::vector<const char*> line_texts;
    std::vector<std::pair<const char*, const char*>> cells;
};

const BalanceStatementLayout& balance_sheet_layout() {
    static const BalanceStatementLayout layout{
        "负债表",
        {"资产", "负债及损益"},
        {{"年初数公式1", "年初数1"}, {"期末数公式1", "期末数1"}, {"年初数公式2", "年初数2"}, {"期末数公式2", "期末数2"}}};
    return layout;
}

const BalanceStatementLayout& income_statement_layout() {
    static const BalanceStatementLayout layout{
        "损益表", {"项目"}, {{"本期数公式", "本期数"}, {"本年累计数公式", "本年累计数"}}};
    return layout;
}

// "系统正在计算:" and the line's texts joined by "和", when every one of them
// has a value; empty otherwise (the progress keeps its last text).
std::string balance_progress_text(const db::Row& row, std::size_t texts) {
    std::string names;
    for (std::size_t i = 0; i < texts; ++i) {
        std::string text = row[1 + i].is_null() ? std::string() : trim(row[1 + i].text());
        if (text.empty()) return {};
        names += (i == 0 ? "" : "和") + text;
    }
    return "系统正在计算:" + names;
}

RefreshOutcome refresh_formula_statement(db::Connection& connection, const BalanceStatementLayout& layout,
                                         const ProgressReport& progress) {
    auto definition = db::require_shared_table_def(connection, layout.table);
    std::string select = "select ID";
    for (const char* text : layout.line_texts) select += std::string(",") + text;
    for (auto& [formula, value] : layout.cells) select += std::string(",") + formula;
    select += std::string(" from ") + layout.table + " order by ID";
    const db::ResultSet lines = connection.query(select);

    // Everything is computed before anything is written.
    RefreshOutcome outcome;
    const FormulaBook book = FormulaBook::read(connection);
    const std::size_t texts = layout.line_texts.size();
    std::vector<int> places;
    for (auto& [formula, value] : layout.cells)
        places.push_back(db::kept_scale(db::require_column_def(*definition, value).type));
    std::vector<db::Params> writes;
    for (const db::Row& row : lines.rows) {
        if (std::string text = balance_progress_text(row, texts); !text.empty() && progress) progress(text);
        db::Params params;
        for (std::size_t i = 0; i < layout.cells.size(); ++i) {
            const db::Value& formula = row[1 + texts + i];
            if (formula.is_null()) {
                params.emplace_back();  // no formula: the cell keeps its value
                continue;
            }
            FormulaValue value = book.evaluate(formula.text());
            if (value.message) outcome.notices.push_back(*value.message);
            // The value column keeps its own places; a bound decimal must be
            // exact at them.
            params.emplace_back(value.total.rounded(places[i]));
        }
        params.push_back(row[0]);
        writes.push_back(std::move(params));
    }

    std::string update = std::string("update ") + layout.table + " set ";
    const std::string parameter = connection.typed_parameter(db::ColumnType::decimal(20, 4));
    for (std::size_t i = 0; i < layout.cells.size(); ++i) {
        const char* value = layout.cells[i].second;
        update += std::string(i == 0 ? "" : ",") + value + "=coalesce(" + parameter + "," + value + ")";
    }
    update += " where ID=?";
    // The statement's own rows: an archive shows it too.
    db::WorkTableWrites result_table(connection);
    db::Transaction transaction(connection);
    if (!writes.empty()) connection.execute_many(update, writes);
    transaction.commit();
    return outcome;
}

}  // namespace

RefreshOutcome refresh_balance_sheet(db::Connection& connection, const ProgressReport& progress) {
    return refresh_formula_statement(connection, balance_sheet_layout(), progress);
}

RefreshOutcome refresh_income_statement(db::Connection& connection, const ProgressReport& progress) {
    return refresh_formula_statement(connection, income_statement_layout(), progress);
}

}  // namespace morvantis::ledger::statements
