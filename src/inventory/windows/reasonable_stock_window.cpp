/*
 * Shows the main warehouse's stock in one tab per stock band, each tab pairing a data control with
 * a grid. The constructor only builds widgets; load must follow to fill the field lists and open
 * each band through open_band, which makes the select, opens the control and binds the grid. One
 * condition panel serves all the tabs: show_conditions writes the band's caption on it, and
 * apply_conditions reads that caption back to find the band to reopen. The controls and grids lie
 * in arrays indexed by the band's enum value.
 */
#include "inventory/windows/reasonable_stock_window.h"

#include <QFrame>
#include <QLabel>
#include <QResizeEvent>
#include <QTabWidget>
#include <algorithm>

#include "common/text.h"
#include "forms/records/filter_condition.h"
#include "forms/list_source.h"
#include "metadata/gridoption.h"
#include "platform/db/connection.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/room_layout.h"
#include "platform/ui/title_label.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_frame.h"
#include "platform/ui/window_action.h"
#include "printing/grid_print.h"
#include "printing/printable_grid.h"
#include "platform/ui/document_background.h"
#include "session/login_context.h"
#include "session/rights.h"
#include "session/window_catalog.h"

namespace morvantis::inventory {

namespace {

// Designed sizes, in twips.
constexpr int kHlkcWindowWidth = 11400;
constexpr int kHlkcWindowHeight = 7800;
constexpr int kHlkcFrameWidth = 11100;
constexpr int kHlkcFrameHeight = 7200;

void reasonable_stock_failed(const std::exception& e) { ui::messages().info(std::string("读取合理库存失败:\n") + e.what()); }

}  // namespace

ReasonableStockWindow::ReasonableStockWindow(session::WindowCatalog& catalog, QWidget* parent)
    : QWidget(parent), context_(catalog.context()) {
    setObjectName(kReasonableStockWindowName);
    setWindowTitle(QStringLiteral("合理库存"));
    // Qt deletes the window once it is closed, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    frame1 = new QFrame(this);
    frame1->setObjectName("frame1");
    frame1->setGeometry(ui::twips_rect(0, 0, kHlkcFrameWidth, kHlkcFrameHeight));
    lbtitle = ui::make_title_label(frame1, QString(), 18);

    SSTab1 = new QTabWidget(frame1);
    SSTab1->setObjectName("SSTab1");
    SSTab1->setGeometry(ui::twips_rect(120, 600, kHlkcFrameWidth - 240, kHlkcFrameHeight - 720));
    for (const StockBandInfo& info : stock_bands()) {
        // The tab order comes from stock_bands(), the array slot from the enum value, which must
        // lie in 0 to 2 as the arrays hold three. Object names count from one: band value 0 gives
        // tab1, Adodc1 and vsgrid1.
        const int k = index_of(info.band);
        const QString n = QString::number(k + 1);
        auto* page = new QWidget(SSTab1);
        page->setObjectName("tab" + n);
        SSTab1->addTab(page, QString::fromUtf8(info.caption));

        auto button = [&](ui::ButtonFace face, const QString& name, int left) {
            auto* b = new ui::PictureButton(face, page);
            b->setObjectName(name);
            b->setGeometry(ui::twips_rect(left, 120, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
            return b;
        };
        auto* search = button(ui::ButtonFace::Search, "uc_search" + n, 120);
        auto* print_button = button(ui::ButtonFace::Print, "uc_print" + n, 1320);
        auto* exit = button(ui::ButtonFace::Exit, "uc_exit" + n, 2520);
        // The click handlers outlive this pass of the loop, so they capture the band by value.
        const StockBand band = info.band;
        connect(search, &ui::PictureButton::pressed, this, ui::window_action([this, band] { show_conditions(band); }));
        connect(print_button, &ui::PictureButton::pressed, this, ui::window_action([this, band] { print(band); }));
        connect(exit, &ui::PictureButton::pressed, this, [this] { ui::close_window(this); });

        adodc_[k] = new ui::DataControl(this);
        adodc_[k]->setObjectName("Adodc" + n);
        grids_[k] = new ui::Grid(page);
        grids_[k]->setObjectName("vsgrid" + n);
        grids_[k]->set_editable(false);
        grids_[k]->setGeometry(ui::twips_rect(120, 700, kHlkcFrameWidth - 600, kHlkcFrameHeight - 1900));
    }

    // The condition panel, over the tabs until applied or cancelled.
    Picture1 = new QFrame(frame1);
    Picture1->setObjectName("Picture1");
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setAutoFillBackground(true);
    Picture1->setGeometry(ui::twips_rect(600, 1500, 9300, 2700));
    auto* heading = new QLabel(QStringLiteral("合理库存查询"), Picture1);
    heading->setObjectName("Label2");
    heading->setGeometry(ui::twips_rect(120, 120, 2400, 330));
    auto* range = new QLabel(QStringLiteral("查询范围："), Picture1);
    range->setObjectName("Label3");
    range->setGeometry(ui::twips_rect(4200, 120, 1200, 330));
    Lcxlb = new QLabel(Picture1);
    Lcxlb->setObjectName("Lcxlb");
    Lcxlb->setGeometry(ui::twips_rect(5400, 120, 2400, 330));
    // The window owns the filter through a unique_ptr, so it is destroyed before QWidget's
    // destructor deletes Picture1 and the children in it.
    filter = std::make_unique<forms::FilterPanel>(Picture1);
    filter->place_two_per_line(720, 1520, 1120);
    uc_yes1 = new ui::PictureButton(ui::ButtonFace::Yes, Picture1);
    uc_yes1->setObjectName("uc_yes1");
    uc_yes1->setGeometry(ui::twips_rect(6600, 2040, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
    uc_cancel1 = new ui::PictureButton(ui::ButtonFace::Cancel, Picture1);
    uc_cancel1->setObjectName("uc_cancel1");
    uc_cancel1->setGeometry(ui::twips_rect(7800, 2040, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
    connect(uc_yes1, &ui::PictureButton::pressed, this, ui::window_action(this, &ReasonableStockWindow::apply_conditions));
    connect(uc_cancel1, &ui::PictureButton::pressed, this, &ReasonableStockWindow::hide_conditions);
    Picture1->hide();

    ui::set_document_background(*this);
    resize(ui::twips_to_pixels(kHlkcWindowWidth), ui::twips_to_pixels(kHlkcWindowHeight));
}

void ReasonableStockWindow::load() {
    lbtitle->setText(QString::fromStdString(trim(context_.company_name) + "合理库存"));
    lbtitle->adjustSize();
    // Centred only after adjustSize, as the sum needs the label's new width.
    lbtitle->move((frame1->width() - lbtitle->width()) / 2, ui::twips_to_pixels(120));
    if (!context_.account_connection) return;
    try {
        filter->clear_fields();
        filter->fill_fields(
            forms::query_field_lists(metadata::Layout::load(*context_.account_connection, kReasonableStockTable)));
        // An error in one band ends the loop, so the bands after it stay unopened and the
        // warehouse check is skipped.
        for (const StockBandInfo& info : stock_bands()) open_band(info.band, metadata::SelectMode::Shown, {});
        // Three empty tabs would not say why.
        if (!main_warehouse_exists(*context_.account_connection)) ui::messages().info(kNoMainWarehouseMessage);
    } catch (const std::exception& e) {
        reasonable_stock_failed(e);
    }
}

// Callers must have checked account_connection for null and must catch what is thrown here; this
// method does neither.
void ReasonableStockWindow::open_band(StockBand band, metadata::SelectMode mode, const metadata::SqlCondition& condition) {
    metadata::SqlCondition select = reasonable_stock_select(*context_.account_connection, band, mode, condition);
    ui::DataControl& control = data_control(band);
    // Here the SqlCondition carries a whole select in text, with its bound values in params.
    forms::open_data_control(control, context_, select.text, select.params);
    grid(band).bind(&control);
}

void ReasonableStockWindow::show_conditions(StockBand band) {
    // The label is the only record of which tab asked. stock_band_named in apply_conditions turns
    // this caption back into a band, so the captions must differ from band to band.
    Lcxlb->setText(QString::fromUtf8(stock_band(band).caption));
    Picture1->show();
    Picture1->raise();
}

void ReasonableStockWindow::hide_conditions() { Picture1->hide(); }

void ReasonableStockWindow::apply_conditions() {
    // Hidden before the work starts, so the panel is gone on the early returns and after an error
    // too.
    Picture1->hide();
    if (!context_.account_connection) return;
    const StockBandInfo* band = stock_band_named(Lcxlb->text().toStdString());
    try {
        forms::ConditionBuilder builder(*context_.account_connection, kReasonableStockTable);
        forms::QueryCondition condition = filter->condition(builder);
        if (!band) return;
        open_band(band->band, metadata::SelectMode::All, condition.where);
    } catch (const std::exception& e) {
        reasonable_stock_failed(e);
    }
}

bool ReasonableStockWindow::print(StockBand band) {
    if (!session::check_right(context_, "合理库存打印")) return false;
    if (!context_.account_connection) return false;
    // Prints from the grid's model, so the sheet follows the rows last opened in that tab, with
    // the conditions applied to them.
    printing::ModelPrintableGrid printable(*grid(band).model());
    return printing::print_grid_to_excel(*context_.account_connection, "HLKC.xls", printable,
                                         trim(context_.company_name) + stock_band(band).print_suffix, "1", "", "");
}

void ReasonableStockWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Each page's list takes the room the window has beyond its design.
    const QSize margins(ui::twips_to_pixels(kHlkcWindowWidth - kHlkcFrameWidth),
                        ui::twips_to_pixels(kHlkcWindowHeight - kHlkcFrameHeight));
    // The margins are 11400 - 11100 = 300 twips across and 7800 - 7200 = 600 down, the part of the
    // window that the frame leaves free by design. The grids are all made before the constructor's
    // closing resize, so no pointer here is null.
    for (ui::Grid* grid : grids_) ui::fit_list_panel(*this, *frame1, *grid, margins, 400);
    // A title wider than the frame would get a negative left edge, so it stops at 0: a frame of
    // 700 pixels and a title of 300 give 200, while a title of 800 gives 0 instead of -50.
    lbtitle->move(std::max(0, (frame1->width() - lbtitle->width()) / 2), lbtitle->y());
}

}  // namespace morvantis::inventory
