/*
 * Lays out a day report window by hand in twips, fills its grid from the record source a derived
 * class names, and prints that grid. The constructor only builds the widgets; load() has to be
 * called on the finished object because it reaches the virtual record_source(). Resizing refits
 * the grid and frame, centres the title again and resets the day. Loading and printing both need
 * an open account connection in the shared login context.
 */
#include "queries/windows/day_report_window.h"

#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QResizeEvent>
#include <algorithm>

#include "common/text.h"
#include "forms/list_source.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/room_layout.h"
#include "platform/ui/title_label.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "printing/grid_print.h"
#include "printing/printable_grid.h"
#include "printing/report_signature.h"
#include "session/login_context.h"
#include "session/rights.h"
#include "session/window_catalog.h"

namespace morvantis::queries {

namespace {

constexpr int kDayReportFrameWidth = 10800;
constexpr int kDayReportGridTop = 720;

}  // namespace

DayReportWindow::DayReportWindow(session::WindowCatalog& catalog, const DayReportLook& look, QWidget* parent)
    : QWidget(parent), context_(catalog.context()), look_(look) {
    setObjectName(look.window);
    setWindowTitle(QString::fromUtf8(look.caption));
    setAttribute(Qt::WA_DeleteOnClose);

    frame1 = new QFrame(this);
    frame1->setObjectName("frame1");
    frame1->setGeometry(ui::twips_rect(0, 0, kDayReportFrameWidth, look.frame_height));
    lbtitle = ui::make_title_label(frame1, QString::fromUtf8(look.caption), 18);

    Adodc1 = new ui::DataControl(this);
    Adodc1->setObjectName("Adodc1");
    vsgrid1 = new ui::Grid(frame1);
    vsgrid1->setObjectName("vsgrid1");
    vsgrid1->bind(Adodc1);
    vsgrid1->set_editable(false);
    // 120 twips stay free on each side: 10800 - 240 leaves a width of 10560. The height of 1500 is
    // only a start, as resizeEvent() refits the grid.
    vsgrid1->setGeometry(ui::twips_rect(120, kDayReportGridTop, kDayReportFrameWidth - 240, 1500));

    const int row = look.button_row_top;
    DDATE = new QDateEdit(frame1);
    DDATE->setObjectName("DDATE");
    DDATE->setDisplayFormat("yyyy-MM-dd");
    DDATE->setCalendarPopup(true);
    DDATE->setGeometry(ui::twips_rect(120, row + 60, 1800, 330));

    auto button = [this, row](ui::ButtonFace face, const char* name, int left) {
        auto* b = new ui::PictureButton(face, frame1);
        b->setObjectName(name);
        b->setGeometry(ui::twips_rect(left, row, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
        return b;
    };
    // Left edge of the first of three buttons. Three button widths and two gaps of 120 follow it,
    // so the last button ends at 10680, 120 short of the frame's right edge at 10800.
    const int right = kDayReportFrameWidth - 120 - 3 * ui::kFaceButtonWidthTwips - 240;
    refresh_button = button(ui::ButtonFace::Refresh, look.refresh_name, right);
    print_button = button(ui::ButtonFace::Print, look.print_name, right + ui::kFaceButtonWidthTwips + 120);
    uc_exit1 = button(ui::ButtonFace::Exit, "uc_exit1", right + 2 * (ui::kFaceButtonWidthTwips + 120));
    connect(refresh_button, &ui::PictureButton::pressed, this, ui::window_action([this] { refresh(); }));
    connect(print_button, &ui::PictureButton::pressed, this, ui::window_action([this] { print(); }));
    connect(uc_exit1, &ui::PictureButton::pressed, this, [this] { ui::close_window(this); });

    // The extra 300 and 600 twips are the same margins resizeEvent() hands to fit_list_panel();
    // change them together.
    resize(ui::twips_to_pixels(kDayReportFrameWidth + 300), ui::twips_to_pixels(look.frame_height + 600));
}

std::string DayReportWindow::title() const { return trim(context_.company_name) + look_.caption; }

// The title is set and centred before the connection check, so it shows even when no rows can be
// read. It is sized first because centring needs its final width, and max() keeps a title wider
// than the frame from starting left of the edge.
void DayReportWindow::load() {
    lbtitle->setText(QString::fromStdString(title()));
    lbtitle->adjustSize();
    lbtitle->move(std::max(0, (frame1->width() - lbtitle->width()) / 2), ui::twips_to_pixels(120));
    if (!context_.account_connection) return;
    try {
        forms::open_data_control(*Adodc1, context_, record_source());
        // Bound again after the source is opened, and before the column widths are fitted to what
        // was read.
        vsgrid1->bind(Adodc1);
        vsgrid1->fit_columns(700, 1800);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("读取") + look_.caption + "失败:\n" + e.what());
    }
}

bool DayReportWindow::print() {
    // The right is checked before the connection, so a user without it is stopped there whether or
    // not an account is open.
    if (!session::check_right(context_, look_.print_right)) return false;
    if (!context_.account_connection) return false;
    printing::ModelPrintableGrid printable(*vsgrid1->model());
    return printing::print_grid_to_excel(*context_.account_connection, look_.print_template, printable, title(),
                                         "1", "", printing::kReportSignatureLine);
}

CivilDate DayReportWindow::day() const {
    const QDate date = DDATE->date();
    return {date.year(), date.month(), date.day()};
}

void DayReportWindow::set_day(const CivilDate& day) { DDATE->setDate(QDate(day.year, day.month, day.day)); }

// The frame may have a new width after the fit, so the title is centred after it; its height on
// the frame stays as load() set it.
void DayReportWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The report's rows take the room the window has beyond its design.
    ui::fit_list_panel(*this, *frame1, *vsgrid1, QSize(ui::twips_to_pixels(300), ui::twips_to_pixels(600)), 100);
    lbtitle->move(std::max(0, (frame1->width() - lbtitle->width()) / 2), lbtitle->y());
    // Qt sends a resize event before a widget is first shown, so this also gives the picker its
    // first day; the constructor sets none.
    set_day(context_.work_date);
}

}  // namespace morvantis::queries
