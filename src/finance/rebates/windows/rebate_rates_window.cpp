#include "finance/rebates/windows/rebate_rates_window.h"

#include <QFrame>
#include <QLabel>
#include <QResizeEvent>
#include <QTabWidget>
#include <algorithm>
#include <string>

#include "basedata/windows/price_list.h"
#include "common/text.h"
#include "forms/add_modify.h"
#include "forms/add_modify_window.h"
#include "forms/list_record_actions.h"
#include "forms/list_source.h"
#include "forms/rate_add.h"
#include "platform/ui/data_control.h"
#include "platform/ui/document_background.h"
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
#include "session/login_context.h"
#include "session/window_catalog.h"

namespace morvantis::finance::rebates {

namespace {

// Designed sizes, in twips.
constexpr int kRatesWindowWidth = 11400;
constexpr int kRatesWindowHeight = 7800;
constexpr int kRatesFrameWidth = 11100;
constexpr int kRatesFrameHeight = 7200;
constexpr int kRatesTabTop = 600;
constexpr int kRatesGridHeight = 5100;

void rates_failed(const std::exception& e) { ui::messages().info(std::string("读取返利率失败:\n") + e.what()); }

}  // namespace

// One tab as the add and modify windows see it: its data control, its grid
// and the price-list writer, one rate row per matching goods item. The rate
// lists have no footer.
class RebateRatesWindow::RateList : public forms::ListCaller {
public:
    RateList(RebateRatesWindow& window, int tab) : window_(window), tab_(tab) {}
    ui::DataControl& list_data_control() override { return window_.data_control(tab_); }
    void rebind_list() override { window_.grid(tab_).rebind(); }
    void show_footer_totals() override {}
    forms::AddWriter add_writer() const override { return basedata::insert_price_list_rows; }
    void records_added() override { window_.reread_lists(); }

private:
    RebateRatesWindow& window_;
    int tab_;
};

RebateRatesWindow::RebateRatesWindow(session::WindowCatalog& catalog, QWidget* parent)
    : QWidget(parent), context_(catalog.context()) {
    setObjectName(kRebateRatesWindow);
    setWindowTitle(QString::fromUtf8(kRebateRatesCaption));
    setAttribute(Qt::WA_DeleteOnClose);

    frame1 = new QFrame(this);
    frame1->setObjectName("frame1");
    frame1->setGeometry(ui::twips_rect(0, 0, kRatesFrameWidth, kRatesFrameHeight));
    lbtitle = ui::make_title_label(frame1, QString(), 18);

    SSTab1 = new QTabWidget(frame1);
    SSTab1->setObjectName("SSTab1");
    SSTab1->setGeometry(ui::twips_rect(120, kRatesTabTop, kRatesFrameWidth - 240, kRatesFrameHeight - kRatesTabTop - 120));
    for (int k = 0; k < static_cast<int>(kRebateKinds.size()); ++k) {
        const QString n = QString::number(k + 1);
        auto* page = new QWidget(SSTab1);
        page->setObjectName("tab" + n);
        SSTab1->addTab(page, QString::fromUtf8(kind_of(k).rate_tab_caption));

        adodc_[k] = new ui::DataControl(this);
        adodc_[k]->setObjectName("Adodc" + n);
        grids_[k] = new ui::Grid(page);
        grids_[k]->setObjectName("vsgrid" + n);
        grids_[k]->set_editable(false);
        grids_[k]->set_heading_sort(true);
        grids_[k]->setGeometry(ui::twips_rect(120, 120, kRatesFrameWidth - 600, kRatesGridHeight));
        lists_[k] = std::make_unique<RateList>(*this, k);

        int left = 120;
        auto button = [&](ui::ButtonFace face, const QString& name) {
            auto* b = new ui::PictureButton(face, page);
            b->setObjectName(name);
            b->setGeometry(
                ui::twips_rect(left, kRatesGridHeight + 300, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
            left += 1200;
            return b;
        };
        auto* add = button(ui::ButtonFace::AddRecord, "add_record" + n);
        auto* modify = button(ui::ButtonFace::Modify, "uc_modi" + n);
        auto* remove = button(ui::ButtonFace::Delete, "uc_delete" + n);
        auto* print_button = button(ui::ButtonFace::Print, "uc_print" + n);
        auto* exit = button(ui::ButtonFace::Exit, "uc_exit" + n);
        connect(add, &ui::PictureButton::pressed, this, ui::window_action([this, k] { add_record(k); }));
        connect(modify, &ui::PictureButton::pressed, this, ui::window_action([this, k] { modify_record(k); }));
        connect(remove, &ui::PictureButton::pressed, this, ui::window_action([this, k] { delete_record(k); }));
        connect(print_button, &ui::PictureButton::pressed, this, ui::window_action([this, k] { print(k); }));
        connect(exit, &ui::PictureButton::pressed, this, [this] { ui::close_window(this); });
    }
    ui::set_document_background(*this);
    resize(ui::twips_to_pixels(kRatesWindowWidth), ui::twips_to_pixels(kRatesWindowHeight));
}

RebateRatesWindow::~RebateRatesWindow() = default;

forms::ListCaller& RebateRatesWindow::list(int tab) { return *lists_.at(tab); }

void RebateRatesWindow::load() {
    lbtitle->setText(QString::fromStdString(trim(context_.company_name) + kRebateRatesCaption));
    lbtitle->adjustSize();
    lbtitle->move((frame1->width() - lbtitle->width()) / 2, ui::twips_to_pixels(120));
    SSTab1->setCurrentIndex(0);
    if (!context_.account_connection) return;
    try {
        for (int k = 0; k < static_cast<int>(kRebateKinds.size()); ++k) {
            forms::open_data_control(*adodc_[k], context_,
                                     forms::build_grid_select(context_, kind_of(k).rate_table, "1"));
            grids_[k]->bind(adodc_[k]);
        }
    } catch (const std::exception& e) {
        rates_failed(e);
    }
}

void RebateRatesWindow::reread_lists() {
    try {
        for (ui::DataControl* control : adodc_)
            if (!control->record_source().empty()) control->refresh();
    } catch (const std::exception& e) {
        rates_failed(e);
    }
}

void RebateRatesWindow::add_record(int tab) {
    forms::open_add_window(context_, list(tab), this, kind_of(tab).rate_table, forms::rate_add_variant());
}

void RebateRatesWindow::modify_record(int tab) {
    forms::modify_selected_record(context_, list(tab), grid(tab), this, kind_of(tab).rate_table);
}

void RebateRatesWindow::delete_record(int tab) { forms::delete_selected_record(data_control(tab), grid(tab)); }

bool RebateRatesWindow::print(int tab) {
    if (!context_.account_connection) return false;
    printing::ModelPrintableGrid printable(*grid(tab).model());
    return printing::print_grid_to_excel(*context_.account_connection, std::string(kind_of(tab).rate_table) + ".xls",
                                         printable, trim(context_.company_name) + kRebateRatesCaption, "1", "", "");
}

void RebateRatesWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Each page's list takes the room the window has beyond its design.
    const QSize margins(ui::twips_to_pixels(kRatesWindowWidth - kRatesFrameWidth),
                        ui::twips_to_pixels(kRatesWindowHeight - kRatesFrameHeight));
    for (ui::Grid* grid : grids_) ui::fit_list_panel(*this, *frame1, *grid, margins, 100);
    lbtitle->move(std::max(0, (frame1->width() - lbtitle->width()) / 2), lbtitle->y());
}

void register_rebate_rate_window(session::WindowCatalog& catalog) {
    catalog.add(kRebateRatesWindow, [](session::WindowCatalog& c) {
        auto* window = new RebateRatesWindow(c);
        window->load();
        return window;
    });
}

}  // namespace morvantis::finance::rebates
