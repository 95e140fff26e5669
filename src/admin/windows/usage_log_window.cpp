/*
 * Shows the usage log in a grid that cannot be edited and clears the log on request. The data
 * control Adodc1 sits between database and grid: fill gives it the account connection and the
 * log's select, and the bound grid displays what it reads. Opening goes through load, while
 * clear_log deletes the rows and then calls fill itself. Both need an open account connection, and
 * its absence is raised as an exception.
 */
#include "admin/windows/usage_log_window.h"

#include <QLabel>

#include "admin/usage_log.h"
#include "platform/db/connection.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/read_only_refusal.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/room_layout.h"
#include "platform/ui/title_label.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "session/login_context.h"

namespace morvantis::admin {

UsageLogWindow::UsageLogWindow(session::LoginContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName(kUsageLogWindowName);
    setWindowTitle(QStringLiteral("上机日志"));
    // Qt holds back the resize event of a hidden widget until it is shown, so resizeEvent does not
    // run here while frame1 and vsgrid1 are still unset.
    resize(ui::twips_to_pixels(9600), ui::twips_to_pixels(7200));

    frame1 = new QWidget(this);
    frame1->setObjectName("frame1");
    frame1->resize(ui::twips_to_pixels(9000), ui::twips_to_pixels(6600));
    lbtitle = ui::make_title_label(frame1, "上机日志", 15, "#c00000");
    lbtitle->setGeometry(0, ui::twips_to_pixels(120), frame1->width(), ui::twips_to_pixels(400));

    Adodc1 = new ui::DataControl(this);
    Adodc1->setObjectName("Adodc1");
    vsgrid1 = new ui::Grid(frame1);
    vsgrid1->setObjectName("vsgrid1");
    // Binding needs no connection yet; the data control gets its connection and select later, in
    // fill.
    vsgrid1->bind(Adodc1);
    vsgrid1->set_editable(false);
    // In twips the grid ends at 700 + 5200 = 5900, which leaves 160 above the buttons at 6060.
    vsgrid1->setGeometry(ui::twips_rect(120, 700, 8760, 5200));

    uc_delete1 = new ui::PictureButton(ui::ButtonFace::Delete, frame1);
    uc_delete1->setObjectName("uc_delete1");
    uc_delete1->move(ui::twips_to_pixels(5400), ui::twips_to_pixels(6060));
    uc_exit1 = new ui::PictureButton(ui::ButtonFace::Exit, frame1);
    uc_exit1->setObjectName("uc_exit1");
    uc_exit1->move(ui::twips_to_pixels(6720), ui::twips_to_pixels(6060));
    connect(uc_delete1, &ui::PictureButton::pressed, this, ui::window_action(this, &UsageLogWindow::clear_log));
    connect(uc_exit1, &ui::PictureButton::pressed, this, [this] { ui::close_window(this); });
}

// Child widgets are deleted by the QWidget destructor, which runs after this body, so the grid
// still exists here.
UsageLogWindow::~UsageLogWindow() { vsgrid1->detach_from(this); }

namespace {

db::Connection& usage_log_connection(session::LoginContext& context) {
    // Turns a null account connection into an exception, so callers can use the returned reference
    // without a test of their own.
    if (!context.account_connection) throw std::runtime_error("没有打开帐套");
    return *context.account_connection;
}

}  // namespace

void UsageLogWindow::fill() {
    // Called only for its check: it throws before the pointer is dereferenced below.
    usage_log_connection(context_);
    Adodc1->set_connection(*context_.account_connection);
    // Connection and select are both set before the refresh, which reads with them.
    Adodc1->set_record_source(usage_log_select(*context_.account_connection));
    Adodc1->refresh();
}

void UsageLogWindow::load() {
    // The wrapper shows a failure of fill to the operator, so callers of load need no handler for
    // it.
    ui::run_window_action([this] { fill(); });
}

void UsageLogWindow::clear_log() {
    // The log is part of the record of the period an archive keeps: only
    // the rights check adds its rows to it there.
    if (ui::tell_if_read_only(usage_log_connection(context_))) return;
    if (!ui::messages().ask_yes_no(kClearUsageLogQuestion)) return;
    // Reached only after the read-only test and a yes to the question; the fill that follows reads
    // the log again so that the grid no longer shows deleted rows.
    clear_usage_log(usage_log_connection(context_));
    fill();
}

void UsageLogWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The log takes the room the window has beyond its design.
    ui::fit_list_panel(*this, *frame1, *vsgrid1, QSize(ui::twips_to_pixels(600), ui::twips_to_pixels(600)), 100);
}

}  // namespace morvantis::admin
