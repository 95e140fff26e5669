/*
 * Links three windows through the window catalogue: the condition window's OK hands its select and
 * condition to the stock list, and a double-click there hands a warehouse and goods model to the
 * ledger. Both result windows let the inherited show_result fill the grid and then put their own
 * caption back, since it renames the window. The ledger replays the stored balances before it
 * selects, so that order must stay. The bool results say whether the next list was shown.
 */
#include "inventory/windows/inventory_ledger_window.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>

#include "common/text.h"
#include "metadata/grid_select.h"
#include "inventory/inventory_ledger_detail.h"
#include "inventory/stock_replay.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/window_frame.h"
#include "platform/ui/window_action.h"
#include "queries/windows/query_window.h"
#include "session/login_context.h"
#include "session/window_catalog.h"

namespace morvantis::inventory {

namespace {

const char* const kStockLedgerCaption = "库存台帐明细";

// The caption that show_result gave the table's name goes back to the window's own.
void keep_ledger_caption(QWidget* window) {
    window->setWindowTitle(QString::fromUtf8(kStockLedgerCaption));
    // The frame carries a title of its own, so it is set too, unless there is no frame or the
    // window is its own frame.
    if (QWidget* frame = ui::window_frame(window); frame && frame != window) frame->setWindowTitle(window->windowTitle());
}

// A label under the title of a result window's panel.
QLabel* add_line_under_result_title(QFrame* frame, const QString& name) {
    auto* label = new QLabel(frame);
    label->setObjectName(name);
    // Index 1 is right behind the panel's first item; without a box layout the label stays a child
    // of the frame but gets no place.
    if (auto* panel = qobject_cast<QBoxLayout*>(frame->layout())) panel->insertWidget(1, label);
    return label;
}

// The computed columns at their stored columns' places.
void show_computed_places(ui::Grid& grid, const std::vector<std::pair<std::string, int>>& places) {
    // Captions are matched without regard to case or outer blanks, and a column with no match
    // keeps its format. A scale of 2 gives "0.00", a scale of 0 gives "0" without a decimal point.
    for (int c = 0; c < grid.column_count(); ++c)
        for (auto& [caption, scale] : places)
            if (iequals(trim(grid.caption(c).toStdString()), trim(caption)))
                grid.set_column_format(c, scale > 0 ? "0." + std::string(scale, '0') : "0");
}

}  // namespace

queries::QueryWindow* make_stock_condition_window(session::WindowCatalog& catalog) {
    session::LoginContext& context = catalog.context();
    auto* window = new queries::QueryWindow(catalog, kStockBalanceTable);
    window->setObjectName(kStockConditionWindow);
    window->setWindowTitle(QStringLiteral("库存台帐"));
    window->lbtitle->setText(QString::fromStdString(trim(context.company_name) + "库存台帐"));
    window->lbtitle->adjustSize();
    // The handler keeps a reference to the catalogue and a pointer to its own window, so the
    // catalogue must outlive the window.
    window->set_result_handler([&catalog, window](const std::string& select, const metadata::SqlCondition& where) {
        auto* list = dynamic_cast<StockListWindow*>(catalog.open(kStockListWindow));
        if (!list) {
            ui::messages().info("不能打开库存台帐明细窗口。");
            return false;
        }
        return list->show_stocks(trim(window->lbtitle->text().toStdString()) + "结果", select, where);
    });
    return window;
}

StockListWindow::StockListWindow(session::WindowCatalog& catalog, QWidget* parent)
    : QueryResultWindow(catalog.context(), parent), catalog_(catalog) {
    setObjectName(kStockListWindow);
    keep_ledger_caption(this);
    Label2 = new QLabel(QString::fromUtf8(kStockListHelp), frame1);
    Label2->setObjectName("Label2");
    // Inserted before the panel's last item, so that item stays last.
    if (auto* panel = qobject_cast<QBoxLayout*>(frame1->layout())) panel->insertWidget(panel->count() - 1, Label2);
    connect(vsgrid1, &ui::Grid::current_cell_changed, this, [this](int row, int) {
        // The recordset's current row follows the grid's, so code that works on the current record
        // meets the row the user selected; a negative row moves nothing.
        if (row >= 0 && Adodc1->is_open()) Adodc1->recordset().move_to(row);
    });
    connect(vsgrid1, &ui::Grid::row_double_clicked, this, ui::window_action([this](int row) { open_ledger(row); }));
}

bool StockListWindow::show_stocks(const std::string& title, const std::string& select,
                                  const metadata::SqlCondition& where) {
    bool shown = show_result(kStockBalanceTable, title, select, where, " order by ck,pp,xh");
    keep_ledger_caption(this);
    return shown;
}

bool StockListWindow::open_ledger(int row) {
    if (row < 0 || !Adodc1->is_open()) return false;
    db::PagedRecordset& recordset = Adodc1->recordset();
    recordset.move_to(row);
    if (recordset.eof() || recordset.field_count() < 2) return false;
    // Both values are read by position, so the select must keep warehouse and goods model as its
    // first two columns, whatever their captions.
    std::string warehouse = trim(recordset.value(0).text());
    std::string goods = trim(recordset.value(1).text());
    if (warehouse.empty() || goods.empty()) return false;
    auto* ledger = dynamic_cast<StockLedgerWindow*>(catalog_.open(kStockLedgerWindow));
    return ledger && ledger->show_ledger(warehouse, goods);
}

StockLedgerWindow::StockLedgerWindow(session::LoginContext& context, QWidget* parent)
    : QueryResultWindow(context, parent), context_(context) {
    setObjectName(kStockLedgerWindow);
    keep_ledger_caption(this);
    pair_label = add_line_under_result_title(frame1, "Label1");
}

bool StockLedgerWindow::show_ledger(const std::string& warehouse, const std::string& goods) {
    if (!context_.account_connection) return false;
    db::Connection& connection = *context_.account_connection;
    pair_label->setText(QString::fromStdString("仓库:" + warehouse + "/商品:" + goods));
    // The running balances worked out again, where the books may be
    // written; an archive shows them as its period left them.
    if (!connection.read_only()) {
        // This try is separate from the next one: an error here is told and the listing goes on,
        // whereas an error in building the select ends the call with false.
        try {
            replay_stock_ledger(connection, warehouse, goods);
        } catch (const std::exception& e) {
            ui::messages().info(std::string("重算库存台帐的结存失败：") + e.what());
        }
    }
    LedgerDetailSelect detail;
    try {
        detail = ledger_detail_select(connection, warehouse, goods);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("查询失败：") + e.what());
        return false;
    }
    bool shown = show_result(kStockLedgerTable, trim(context_.company_name) + "库存明细", detail.select,
                             {"", detail.params}, detail.order);
    // Formats are matched to captions, so they are set once show_result has given the grid its
    // columns.
    if (shown) show_computed_places(*vsgrid1, detail.computed_places);
    keep_ledger_caption(this);
    return shown;
}

}  // namespace morvantis::inventory
