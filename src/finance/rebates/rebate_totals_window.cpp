/*
 * Shows one totals table in a read-only grid with its column sums beneath, and prints it. The
 * constructor only builds empty controls; show_totals then names the table, opens the data control
 * on it and fills the footer. After that refresh_footer runs again whenever the window becomes
 * active, reached through event for a separate window and through the frame's state signal for a
 * child window. The remembered table name and the data control are what these paths share.
 */
#include "finance/rebates/rebate_totals_window.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "common/text.h"
#include "forms/footer_window.h"
#include "forms/list_source.h"
#include "platform/ui/data_control.h"
#include "platform/ui/document_background.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/title_label.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "printing/grid_print.h"
#include "printing/printable_grid.h"
#include "session/login_context.h"
#include "session/rights.h"

namespace morvantis::finance::rebates {

RebateTotalsWindow::RebateTotalsWindow(session::LoginContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName(kRebateTotalsWindow);
    setWindowTitle(QStringLiteral("返利统计结果"));
    // Closing destroys the window, so a caller must not use a plain pointer to it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    ui::set_document_background(*this);
    resize(860, 560);

    auto* outer = new QVBoxLayout(this);
    frame1 = new QFrame(this);
    frame1->setObjectName("frame1");
    outer->addWidget(frame1);
    auto* panel = new QVBoxLayout(frame1);

    lbtitle = ui::make_title_label(frame1, QStringLiteral("统计结果"), 16);
    panel->addWidget(lbtitle);

    Adodc1 = new ui::DataControl(this);
    Adodc1->setObjectName("Adodc1");
    vsgrid1 = new ui::Grid(frame1);
    vsgrid1->setObjectName("vsgrid1");
    vsgrid1->set_editable(false);
    vsgrid1->set_heading_sort(true);
    vsgrid1->bind(Adodc1);
    panel->addWidget(vsgrid1, 1);

    // Two rows of three pairs, hidden until the footer shows them.
    auto* footer = new QGridLayout;
    panel->addLayout(footer);
    for (int k = 0; k < kRebateTotalsFooterPairs; ++k) {
        auto* label = new QLabel(frame1);
        label->setObjectName(QString("Label1_%1").arg(k));
        label->setVisible(false);
        auto* total = new QLineEdit(frame1);
        total->setObjectName(QString("Text1_%1").arg(k));
        total->setReadOnly(true);
        total->setAlignment(Qt::AlignRight);
        total->setMaximumWidth(140);
        total->setVisible(false);
        label1_.push_back(label);
        text1_.push_back(total);
        // Each pair takes two grid columns: pair 4 lands in row 1, its label in column 2 and its
        // box in column 3.
        footer->addWidget(label, k / 3, (k % 3) * 2, Qt::AlignRight);
        footer->addWidget(total, k / 3, (k % 3) * 2 + 1);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    uc_print1 = new ui::PictureButton(ui::ButtonFace::Print, frame1);
    uc_print1->setObjectName("uc_print1");
    uc_exit1 = new ui::PictureButton(ui::ButtonFace::Exit, frame1);
    uc_exit1->setObjectName("uc_exit1");
    buttons->addWidget(uc_print1);
    buttons->addWidget(uc_exit1);
    panel->addLayout(buttons);
    connect(uc_print1, &ui::PictureButton::pressed, this, ui::window_action([this] { print(); }));
    connect(uc_exit1, &ui::PictureButton::pressed, this, [this] { ui::close_window(this); });
}

void RebateTotalsWindow::show_totals(const std::string& table, const std::string& title) {
    lbtitle->setText(QString::fromStdString(title));
    table_ = table;
    // Without an account connection the new title and table name are already set, but the grid
    // keeps what it held.
    if (!context_.account_connection) return;
    forms::open_data_control(*Adodc1, context_, forms::build_grid_select(context_, table, "1"));
    vsgrid1->bind(Adodc1);
    // Has to come after the data control is opened, since refresh_footer returns at once while
    // that has no connection.
    refresh_footer();
}

void RebateTotalsWindow::refresh_footer() {
    // Activation can arrive before show_totals has named a table; there is nothing to total then.
    if (table_.empty() || !Adodc1->connection()) return;
    // A pair left over from a table with more totals goes.
    for (auto* label : label1_) label->setVisible(false);
    for (auto* total : text1_) total->setVisible(false);
    forms::show_gridoption_totals(*this, *Adodc1, *vsgrid1, true, table_);
}

bool RebateTotalsWindow::print() {
    // The right is checked before anything is read; a refusal and a missing connection both return
    // false.
    if (!session::check_right(context_, "返利管理打印")) return false;
    if (!context_.account_connection) return false;
    printing::ModelPrintableGrid printable(*vsgrid1->model());
    return printing::print_grid_to_excel(*context_.account_connection, "tjprint.xls", printable,
                                         trim(lbtitle->text().toStdString()), "1", "", "");
}

// A separate window becomes active by itself; a child window of the main
// window through its frame, which the window follows once it is shown.
bool RebateTotalsWindow::event(QEvent* event) {
    // Qt also sends WindowActivate to the child widgets of an activated window, so isWindow keeps
    // an embedded window from refreshing whenever the main window comes to the front.
    if (event->type() == QEvent::WindowActivate && isWindow()) ui::run_window_action([this] { refresh_footer(); });
    return QWidget::event(event);
}

void RebateTotalsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    follow_frame_activation();
}

void RebateTotalsWindow::follow_frame_activation() {
    // showEvent runs on every show; without this flag each one would add another connection, and
    // one activation would refresh the footer several times.
    if (follows_frame_) return;
    auto* sub = qobject_cast<QMdiSubWindow*>(ui::window_frame(this));
    // The flag is still unset when no MDI frame is found, so a later show tries again.
    if (!sub) return;
    follows_frame_ = true;
    connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
        // The signal also reports minimising and maximising; only the step from inactive to active
        // refreshes.
        if (!(before & Qt::WindowActive) && (now & Qt::WindowActive)) ui::run_window_action([this] { refresh_footer(); });
    });
}

}  // namespace morvantis::finance::rebates
