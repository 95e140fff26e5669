// The general ledger (`zflz`, the level-1 accounts) and the detail ledger
// (`mxflz`, every account, its totals in `mxflzhj`): per account the opening
// balance as a side word and its size, the period's debit and credit, and
// the closing balance as a side word and its size.
#include "ledger/statements/account_statement_rows.h"
#include "ledger/statements/account_statements.h"
#include "platform/db/connection.h"

namespace morvantis::ledger::statements {

namespace {

constexpr const char* kLedgerDoneMessage = "数据重建完成！";
constexpr const char* kOpeningTotalCaption = "本期余额合计";

// The signed balances are positive on the debit side.
struct LedgerFigures {
    Decimal opening;
    Decimal debit;
    Decimal credit;
    Decimal closing;
};

LedgerFigures ledger_figures(StatementFormulas& formulas, const std::string& code) {
    LedgerFigures figures;
    figures.opening = formulas.figure("D3K" + code);
    figures.debit = formulas.figure("E1K" + code);
    figures.credit = formulas.figure("E2K" + code);
    figures.closing = formulas.figure("F3K" + code);
    return figures;
}

// No tolerance: only an exact 0 is 平.
const char* ledger_side(const Decimal& balance) {
    if (balance.sign() > 0) return "借";
    if (balance.sign() < 0) return "贷";
    return "平";
}

Decimal ledger_size(const Decimal& balance) { return balance.is_negative() ? -balance : balance; }

db::Row ledger_row(const ChartAccount& account, const LedgerFigures& figures) {
    return {account.code,
            account.name,
            ledger_side(figures.opening),
            ledger_size(figures.opening),
            figures.debit,
            figures.credit,
            ledger_side(figures.closing),
            ledger_size(figures.closing)};
}

const std::vector<std::string>& ledger_columns() {
    static const std::vector<std::string> columns{"km_code", "j3", "je1", "je2", "je3", "je4", "je5", "je6"};
    return columns;
}

void ledger_report(const ProgressReport& progress, const std::string& code) {
    if (progress) progress("系统正在计算科目:" + code + "的数据,请稍候......");
}

std::vector<TotalBox> ledger_total_boxes(const LedgerFigures& sums) {
    return {{kOpeningTotalCaption, sums.opening},
            {"本期借方发生", sums.debit},
            {"本期贷方发生", sums.credit},
            // The closing total shares the opening total's caption.
            {kOpeningTotalCaption, sums.closing}};
}

// The one totals row: its first row is updated, or made when there is none.
void write_detail_totals(db::Connection& connection, const LedgerFigures& sums) {
    db::Params values{sums.opening, sums.debit, sums.credit, sums.closing};
    auto changed = connection.execute(
        "update mxflzhj set hj1 = ?, hj2 = ?, hj3 = ?, hj4 = ? where ID = (select min(ID) from mxflzhj)", values);
    if (changed == 0) connection.insert_rows("mxflzhj", {"hj1", "hj2", "hj3", "hj4"}, {std::move(values)});
}

}  // namespace

RefreshOutcome refresh_general_ledger(db::Connection& connection, const ProgressReport& progress) {
    StatementFormulas formulas(connection);
    std::vector<db::Row> rows;
    for (auto& account : read_chart_accounts(connection)) {
        if (account.grade != 1) continue;
        ledger_report(progress, account.code);
        rows.push_back(ledger_row(account, ledger_figures(formulas, account.code)));
    }
    rewrite_result_table(connection, "zflz", ledger_columns(), std::move(rows));
    RefreshOutcome outcome;
    outcome.notices = formulas.notices();
    // The window sums the marked columns of the stored rows for its boxes.
    outcome.done_message = kLedgerDoneMessage;
    return outcome;
}

RefreshOutcome refresh_detail_ledger(db::Connection& connection, const ProgressReport& progress) {
    StatementFormulas formulas(connection);
    std::vector<db::Row> rows;
    // A level-1 row holds its sub-accounts already: only those rows count.
    LedgerFigures sums;
    for (auto& account : read_chart_accounts(connection)) {
        ledger_report(progress, account.code);
        LedgerFigures figures = ledger_figures(formulas, account.code);
        if (is_level_one_code(account.code)) {
            sums.opening += figures.opening;
            sums.debit += figures.debit;
            sums.credit += figures.credit;
            sums.closing += figures.closing;
        }
        rows.push_back(ledger_row(account, figures));
    }
    rewrite_result_table(connection, "mxflz", ledger_columns(), std::move(rows),
                         [&] { write_detail_totals(connection, sums); });
    RefreshOutcome outcome;
    outcome.notices = formulas.notices();
    outcome.totals = ledger_total_boxes(sums);
    outcome.done_message = kLedgerDoneMessage;
    return outcome;
}

std::vector<TotalBox> detail_ledger_totals(db::Connection& connection) {
    auto result = connection.query("select hj1, hj2, hj3, hj4 from mxflzhj order by ID");
    LedgerFigures sums;
    if (!result.rows.empty()) {
        auto& row = result.rows.front();
        sums = {row[0].decimal_or_zero(), row[1].decimal_or_zero(), row[2].decimal_or_zero(),
                row[3].decimal_or_zero()};
    }
    return ledger_total_boxes(sums);
}

}  // namespace morvantis::ledger::statements
