#include "finance/rebates/windows/rebate_totals_window.h"

#include <QEvent>
#include <QLabel>
#include <QMdiSubWindow>

#include "common/text.h"
#include "forms/footer_window.h"
#include "forms/list_source.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "printing/grid_print.h"
#include "printing/printable_grid.h"
#include "session/login_context.h"
#include "session/rights.h"

namespace morvantis::finance::rebates {

namespace {

// Two rows of three pairs under a plain title.
queries::ResultWindowLook rebate_totals_look() {
    queries::ResultWindowLook look;
    look.name = kRebateTotalsWindow;
    look.caption = "返利统计结果";
    look.width = 860;
    look.title = "统计结果";
    look.title_points = 16;
    look.title_colour = "";
    look.footer_pairs = kRebateTotalsFooterPairs;
    look.pairs_per_row = 3;
    look.total_width = 140;
    return look;
}

}  // namespace

RebateTotalsWindow::RebateTotalsWindow(session::LoginContext& context, QWidget* parent)
    : QueryResultWindow(context, rebate_totals_look(), parent) {
    vsgrid1->set_heading_sort(true);
    vsgrid1->bind(Adodc1);
}

void RebateTotalsWindow::show_totals(const std::string& table, const std::string& title) {
    lbtitle->setText(QString::fromStdString(title));
    table_ = table;
    session::LoginContext& context = login_context();
    if (!context.account_connection) return;
    forms::open_data_control(*Adodc1, context, forms::build_grid_select(context, table, "1"));
    vsgrid1->bind(Adodc1);
    refresh_footer();
}

void RebateTotalsWindow::refresh_footer() {
    if (table_.empty() || !Adodc1->connection()) return;
    // A pair left over from a table with more totals goes.
    hide_footer();
    forms::show_gridoption_totals(*this, *Adodc1, *vsgrid1, true, table_);
}

bool RebateTotalsWindow::print() {
    session::LoginContext& context = login_context();
    if (!session::check_right(context, "返利管理打印")) return false;
    if (!context.account_connection) return false;
    printing::ModelPrintableGrid printable(*vsgrid1->model());
    return printing::print_grid_to_excel(*context.account_connection, template_name(), printable,
                                         trim(lbtitle->text().toStdString()), "1", "", "");
}

// A separate window becomes active by itself; a child window of the main
// window through its frame, which the window follows once it is shown.
bool RebateTotalsWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && isWindow()) ui::run_window_action([this] { refresh_footer(); });
    return QueryResultWindow::event(event);
}

void RebateTotalsWindow::showEvent(QShowEvent* event) {
    QueryResultWindow::showEvent(event);
    follow_frame_activation();
}

void RebateTotalsWindow::follow_frame_activation() {
    if (follows_frame_) return;
    auto* sub = qobject_cast<QMdiSubWindow*>(ui::window_frame(this));
    if (!sub) return;
    follows_frame_ = true;
    connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
        if (!(before & Qt::WindowActive) && (now & Qt::WindowActive)) ui::run_window_action([this] { refresh_footer(); });
    });
}

}  // namespace morvantis::finance::rebates
