#pragma once
// The inventory ledger (库存台帐): three child windows of the main window.
// - `frmkctz` "库存台帐", the condition window: the query window's four
//   rows over the stock balance (every typed value bound, the combined
//   condition in parentheses); OK fills the stock list.
// - `frmkctzmx` "库存台帐明细", the stock list: the balance rows that match,
//   in the order of warehouse, brand and model, with the footer totals over
//   the same condition; a double-click on a row opens its ledger.
// - `frmkctzmxmx` "库存台帐明细", the ledger of one goods model in one
//   warehouse: its ledger rows in posting order, their running balances
//   replayed just before they are listed, each row showing what it moved
//   the balance by (inventory_ledger_detail.h), so that the rows add up.
// The menu entry opens the condition window after the right "商品台帐";
// the list and the ledger check no right of their own, also not to print.
#include <string>

#include "queries/windows/query_result_window.h"

class QLabel;

namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::queries {
class QueryWindow;
}

namespace morvantis::inventory {

inline constexpr const char* kStockConditionWindow = "frmkctz";
inline constexpr const char* kStockListWindow = "frmkctzmx";
inline constexpr const char* kStockLedgerWindow = "frmkctzmxmx";
inline constexpr const char* kStockBalanceTable = "SPDAMX";
inline constexpr const char* kStockListHelp = "帮助：用鼠标双击相应的商品库存目录可查看到该商品的明细帐本。";

// The condition window: the query window over the stock balance, whose OK
// fills the stock list.
queries::QueryWindow* make_stock_condition_window(session::WindowCatalog& catalog);

class StockListWindow : public queries::QueryResultWindow {
    Q_OBJECT
public:
    explicit StockListWindow(session::WindowCatalog& catalog, QWidget* parent = nullptr);

    // The stock rows of `select` + the condition, ordered by warehouse,
    // brand and model; the title `title`. False (after a message) when the
    // query was refused.
    bool show_stocks(const std::string& title, const std::string& select, const metadata::SqlCondition& where);

    // The double-click on row `row`: the ledger of that row's warehouse and
    // goods model (its first two columns), replayed and shown. False when
    // there is no such row, or its warehouse or goods model is empty.
    bool open_ledger(int row);

    std::string template_name() const override { return "cxjg.xls"; }

    QLabel* Label2;

private:
    session::WindowCatalog& catalog_;
};

class StockLedgerWindow : public queries::QueryResultWindow {
    Q_OBJECT
public:
    explicit StockLedgerWindow(session::LoginContext& context, QWidget* parent = nullptr);

    // Replays the ledger of the warehouse and goods model, then lists its
    // detail rows (bound values, posting order). A failed replay is told and the
    // rows are listed as stored. False when the rows could not be listed.
    bool show_ledger(const std::string& warehouse, const std::string& goods);

    std::string template_name() const override { return "kctzmxmx.xls"; }

    // `Label1`: "仓库:<warehouse>/商品:<goods model>".
    QLabel* pair_label;

private:
    session::LoginContext& context_;
};

}  // namespace morvantis::inventory
