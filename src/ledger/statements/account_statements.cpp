#include "ledger/statements/account_statements.h"

#include "common/text.h"
#include "ledger/statements/account_statement_rows.h"

namespace morvantis::ledger::statements {

namespace {

void account_report(const ProgressReport& progress, const std::string& text) {
    if (progress) progress(text);
}

// The other receivables and the other payables differ only in their group,
// their items and their table: the payables take the credit opening (D4)
// and the credit movement as what raises the balance.
struct OtherBalanceStatement {
    const char* table;
    std::string_view group;
    const char* opening_item;
    const char* raise_item;
    const char* lower_item;
    db::Value remark;
    const char* done_message;
};

RefreshOutcome refresh_other_balances(db::Connection& connection, const OtherBalanceStatement& statement,
                                      const ProgressReport& progress) {
    StatementFormulas formulas(connection);
    std::vector<db::Row> rows;
    for (auto& account : read_chart_accounts(connection)) {
        if (!in_account_groups(account.code, {statement.group})) continue;
        account_report(progress, "系统正在创建:" + trim(account.name) + "数据,请稍候......");
        std::string opening_formula = statement.opening_item + account.code;
        std::string raise_formula = statement.raise_item + account.code;
        std::string lower_formula = statement.lower_item + account.code;
        Decimal opening = formulas.figure(opening_formula);
        Decimal raised = formulas.figure(raise_formula);
        Decimal lowered = formulas.figure(lower_formula);
        rows.push_back({account.name, opening, raised, lowered, opening + raised - lowered, statement.remark,
                        opening_formula, raise_formula, lower_formula});
    }
    rewrite_result_table(connection, statement.table,
                         {"khmc", "je0", "je1", "je2", "ye", "bz", "je0gs", "je1gs", "je2gs"}, std::move(rows));
    RefreshOutcome outcome;
    outcome.notices = formulas.notices();
    outcome.done_message = statement.done_message;
    return outcome;
}

}  // namespace

RefreshOutcome refresh_expense_statement(db::Connection& connection, const ProgressReport& progress) {
    StatementFormulas formulas(connection);
    std::vector<db::Row> rows;
    // Each level-1 amount holds its sub-accounts already: only those count.
    Decimal total;
    for (auto& account : read_chart_accounts(connection)) {
        if (!in_account_groups(account.code, {"517", "551", "555", "556"})) continue;
        account_report(progress, "系统正在重建:" + account.name + "的数据,请稍侯....");
        std::string formula = "E1K" + account.code;
        Decimal amount = formulas.figure(formula);
        if (is_level_one_code(account.code)) total += amount;
        rows.push_back({account.name, account.code, amount, formula});
    }
    account_report(progress, "系统正在统计数据,请稍侯....");
    rewrite_result_table(connection, "费用表", {"项目", "科目代码", "金额", "金额公式"}, std::move(rows));
    RefreshOutcome outcome;
    outcome.notices = formulas.notices();
    outcome.totals.push_back({"合计：", total});
    outcome.done_message = "费用表重建完成!";
    return outcome;
}

RefreshOutcome refresh_non_operating_statement(db::Connection& connection, const ProgressReport&) {
    StatementFormulas formulas(connection);
    std::vector<db::Row> rows;
    for (auto& account : read_chart_accounts(connection)) {
        if (!in_account_groups(account.code, {"571", "575"})) continue;
        // The month-end close carries each account's balance on the account
        // itself, so after it an income account's debit movement is its
        // carry-forward, as is an expense account's credit movement: the
        // income accounts show what they took in (their credits), the
        // expense accounts what they spent (their debits), each with its
        // sub-accounts.
        const bool income_account = in_account_groups(account.code, {"571"});
        const std::string income = income_account ? "E4K" + account.code : "";
        const std::string expense = income_account ? "" : "E3K" + account.code;
        Decimal income_amount = formulas.figure(income);
        Decimal expense_amount = formulas.figure(expense);
        rows.push_back({account.name, income_amount, expense_amount, income, expense});
    }
    rewrite_result_table(connection, "营业外收支表", {"项目", "营业外收入", "营业外支出", "收入公式", "支出公式"},
                         std::move(rows));
    RefreshOutcome outcome;
    outcome.notices = formulas.notices();
    outcome.done_message = "重建完成!";
    return outcome;
}

RefreshOutcome refresh_other_receivables(db::Connection& connection, const ProgressReport& progress) {
    return refresh_other_balances(connection, {"qtysk", "129", "D3K", "E1K", "E2K", db::Value(), "数据重建完成!"},
                                  progress);
}

RefreshOutcome refresh_other_payables(db::Connection& connection, const ProgressReport& progress) {
    return refresh_other_balances(connection, {"qtyfk", "211", "D4K", "E2K", "E1K", db::Value(""), ""}, progress);
}

}  // namespace morvantis::ledger::statements
