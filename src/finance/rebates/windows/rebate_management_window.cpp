#include "finance/rebates/windows/rebate_management_window.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QTabWidget>
#include <algorithm>

#include "common/text.h"
#include "finance/rebates/rebate_computation.h"
#include "finance/rebates/rebate_query.h"
#include "finance/rebates/windows/rebate_rates_window.h"
#include "finance/rebates/rebate_totals.h"
#include "finance/rebates/windows/rebate_totals_window.h"
#include "forms/records/filter_condition.h"
#include "forms/list_source.h"
#include "metadata/gridoption.h"
#include "platform/db/connection.h"
#include "platform/ui/data_control.h"
#include "platform/ui/document_background.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/room_layout.h"
#include "platform/ui/title_label.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "session/login_context.h"
#include "session/window_catalog.h"

namespace morvantis::finance::rebates {

namespace {

// Designed sizes, in twips.
constexpr int kWindowWidth = 12600;
constexpr int kWindowHeight = 8400;
constexpr int kFrameWidth = 12300;
constexpr int kFrameHeight = 7800;
constexpr int kTabHeight = kFrameHeight - 720;
constexpr int kGridHeight = kTabHeight - 1500;
constexpr int kControlRowTop = kGridHeight + 240;

}  // namespace

RebateManagementWindow::RebateManagementWindow(session::WindowCatalog& catalog, QWidget* parent)
    : QWidget(parent), catalog_(catalog), context_(catalog.context()) {
    setObjectName(kRebateManagementWindow);
    setWindowTitle(QStringLiteral("返利管理"));
    setAttribute(Qt::WA_DeleteOnClose);

    frame1 = new QFrame(this);
    frame1->setObjectName("frame1");
    frame1->setGeometry(ui::twips_rect(0, 0, kFrameWidth, kFrameHeight));
    lbtitle = ui::make_title_label(frame1, QString(), 18);

    SSTab1 = new QTabWidget(frame1);
    SSTab1->setObjectName("SSTab1");
    SSTab1->setGeometry(ui::twips_rect(120, 600, kFrameWidth - 240, kTabHeight));
    tj1.resize(2 * kRebateKinds.size());
    for (const RebateKind& kind : kRebateKinds) build_tab(kind);
    build_query_panel();

    ui::set_document_background(*this);
    resize(ui::twips_to_pixels(kWindowWidth), ui::twips_to_pixels(kWindowHeight));
}

// Box indexes: the supplier tab has tj1(4) and tj1(5), the home-decoration
// tab tj1(2) and tj1(3), the distributor tab tj1(0) and tj1(1).
QLineEdit* RebateManagementWindow::amount_box(RebateKindId kind) const { return tj1[4 - 2 * index_of(kind)]; }
QLineEdit* RebateManagementWindow::rebate_box(RebateKindId kind) const { return tj1[5 - 2 * index_of(kind)]; }

void RebateManagementWindow::build_tab(const RebateKind& kind) {
    const RebateKindId id = kind.id;
    const int k = index_of(id);
    const QString n = QString::number(k + 1);
    auto* page = new QWidget(SSTab1);
    page->setObjectName("tab" + n);
    SSTab1->addTab(page, QString::fromUtf8(kind.tab_caption));

    adodc_[k] = new ui::DataControl(this);
    adodc_[k]->setObjectName("Adodc" + n);
    grids_[k] = new ui::Grid(page);
    grids_[k]->setObjectName("vsgrid" + n);
    grids_[k]->set_editable(false);
    grids_[k]->set_heading_sort(true);
    grids_[k]->setGeometry(ui::twips_rect(120, 120, kFrameWidth - 600, kGridHeight));

    auto button = [&](ui::ButtonFace face, const QString& name, int left) {
        auto* b = new ui::PictureButton(face, page);
        b->setObjectName(name);
        b->setGeometry(ui::twips_rect(left, kControlRowTop, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
        return b;
    };
    auto caption_and_box = [&](int index, const char* caption, int left) {
        auto* label = new QLabel(QString::fromUtf8(caption), page);
        label->setObjectName(QString("Label3_%1").arg(index));
        label->setGeometry(ui::twips_rect(left, kControlRowTop + 60, 1080, 330));
        auto* box = new QLineEdit(page);
        box->setObjectName(QString("tj1_%1").arg(index));
        box->setEnabled(false);
        box->setAlignment(Qt::AlignRight);
        box->setGeometry(ui::twips_rect(left + 1080, kControlRowTop + 30, 1320, 360));
        tj1[index] = box;
    };
    const int amount_index = 4 - 2 * k;
    auto* rates = button(ui::ButtonFace::Option, "uc_option" + n, 120);
    auto* search = button(ui::ButtonFace::Search, "uc_search" + n, 1290);
    caption_and_box(amount_index, "出货合计：", 2520);
    caption_and_box(amount_index + 1, "返利合计：", 5040);
    // The second and third tab's compute buttons keep their capital U.
    auto* compute_button = button(ui::ButtonFace::Refresh, (k == 0 ? "uc_refresh" : "Uc_refresh") + n, 7560);
    auto* totals = button(ui::ButtonFace::Total, "uc_total" + n, 8730);
    auto* exit = button(ui::ButtonFace::Exit, "uc_exit" + n, 9900);

    connect(rates, &ui::PictureButton::pressed, this, ui::window_action([this] { open_rates(); }));
    connect(search, &ui::PictureButton::pressed, this, ui::window_action([this, id] { open_query(id); }));
    connect(compute_button, &ui::PictureButton::pressed, this, ui::window_action([this, id] { compute(id); }));
    connect(totals, &ui::PictureButton::pressed, this, ui::window_action([this, id] { total(id); }));
    connect(exit, &ui::PictureButton::pressed, this, [this] { ui::close_window(this); });
}

void RebateManagementWindow::build_query_panel() {
    // Over the middle of the tab area until applied or cancelled; it does
    // not move with the window.
    Picture1 = new QFrame(frame1);
    Picture1->setObjectName("Picture1");
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setAutoFillBackground(true);
    Picture1->setGeometry(ui::twips_rect(1320, 1800, 9600, 3300));
    auto* heading = new QLabel(QStringLiteral("返利管理查询"), Picture1);
    heading->setObjectName("Label1");
    heading->setGeometry(ui::twips_rect(120, 120, 2400, 330));
    auto* conditions = new QGroupBox(QStringLiteral("过滤条件"), Picture1);
    conditions->setObjectName("Frame2");
    conditions->setGeometry(ui::twips_rect(120, 480, 9360, 1920));
    filter = std::make_unique<forms::FilterPanel>(conditions);
    filter->place_two_per_line(360, 1200, 780);
    // Every list takes typed text besides its entries.
    for (auto* boxes : {&filter->Combo1, &filter->Combo2, &filter->Combo3})
        for (QComboBox* box : *boxes) box->setEditable(true);
    auto* separator = new QFrame(Picture1);
    separator->setObjectName("Frame3");
    separator->setFrameShape(QFrame::HLine);
    separator->setGeometry(ui::twips_rect(120, 2460, 9360, 30));
    auto* range = new QLabel(QStringLiteral("查询范围："), Picture1);
    range->setObjectName("Label2");
    range->setGeometry(ui::twips_rect(120, 2700, 1200, 330));
    Lcxlb = new QLabel(Picture1);
    Lcxlb->setObjectName("Lcxlb");
    Lcxlb->setGeometry(ui::twips_rect(1320, 2700, 2400, 330));
    uc_yes1 = new ui::PictureButton(ui::ButtonFace::Yes, Picture1);
    uc_yes1->setObjectName("uc_yes1");
    uc_yes1->setGeometry(ui::twips_rect(6960, 2640, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
    uc_cancel1 = new ui::PictureButton(ui::ButtonFace::Cancel, Picture1);
    uc_cancel1->setObjectName("uc_cancel1");
    uc_cancel1->setGeometry(ui::twips_rect(8220, 2640, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
    connect(uc_yes1, &ui::PictureButton::pressed, this, ui::window_action(this, &RebateManagementWindow::apply_query));
    connect(uc_cancel1, &ui::PictureButton::pressed, this, &RebateManagementWindow::cancel_query);
    Picture1->hide();
}

void RebateManagementWindow::load() {
    lbtitle->setText(QString::fromStdString(trim(context_.company_name) + "返利管理"));
    lbtitle->adjustSize();
    lbtitle->move((frame1->width() - lbtitle->width()) / 2, ui::twips_to_pixels(120));
    if (!context_.account_connection) return;
    std::string failures;
    for (const RebateKind& kind : kRebateKinds) {
        try {
            show_result(kind.id, metadata::SelectMode::Shown, {});
        } catch (const std::exception& e) {
            failures += std::string("\n") + kind.tab_caption + "：" + e.what();
        }
    }
    if (!failures.empty()) ui::messages().info("读取返利结果失败：" + failures);
}

void RebateManagementWindow::show_result(RebateKindId kind, metadata::SelectMode mode,
                                         const metadata::SqlCondition& where) {
    const RebateKind& k = rebate_kind(kind);
    const std::string select = metadata::build_grid_select(*context_.account_connection, k.result_table, mode);
    ui::DataControl& control = data_control(kind);
    forms::open_data_control(control, context_, select + where.text + " order by " + result_key_columns(k),
                             where.params);
    grid(kind).bind(&control);
}

void RebateManagementWindow::let_go(RebateKindId kind) {
    grid(kind).bind(nullptr);
    data_control(kind).recordset().close();
}

void RebateManagementWindow::open_query(RebateKindId kind) {
    const RebateKind& k = rebate_kind(kind);
    Lcxlb->setText(QString::fromUtf8(k.tab_caption));
    filter->clear_fields();
    if (context_.account_connection)
        filter->fill_fields(
            forms::query_field_lists(metadata::Layout::load(*context_.account_connection, k.result_table)));
    Picture1->show();
    Picture1->raise();
}

void RebateManagementWindow::cancel_query() { Picture1->hide(); }

void RebateManagementWindow::apply_query() {
    const RebateKind* kind = rebate_kind_of_tab(Lcxlb->text().toStdString());
    if (!kind || !context_.account_connection) {
        Picture1->hide();
        return;
    }
    db::Connection& connection = *context_.account_connection;
    forms::ConditionBuilder builder(connection, kind->result_table);
    // Refuses a joiner other than and/or: nothing is queried, the panel stays.
    forms::QueryCondition condition = filter->condition(builder, forms::RowJoin::Flat);
    Picture1->hide();
    RebateQuerySums sums = rebate_query_sums(connection, *kind, condition.where);
    amount_box(kind->id)->setText(QString::fromStdString(sums.amount_text));
    rebate_box(kind->id)->setText(QString::fromStdString(sums.rebate_text));
    show_result(kind->id, metadata::SelectMode::All, condition.where);
}

void RebateManagementWindow::open_rates() { catalog_.open(kRebateRatesWindow); }

void RebateManagementWindow::compute(RebateKindId kind) {
    if (!context_.account_connection) return;
    let_go(kind);
    RebateRun run;
    try {
        run = compute_rebates(*context_.account_connection, rebate_kind(kind));
    } catch (const std::exception& e) {
        // The run rolled back: the grid shows the table as it was, and the
        // failure is the one message.
        try {
            show_result(kind, metadata::SelectMode::Shown, {});
        } catch (const std::exception&) {
        }
        ui::messages().info(std::string("返利计算失败：") + e.what());
        return;
    }
    show_result(kind, metadata::SelectMode::Shown, {});
    // The run has committed: no notice waits on an open transaction.
    for (const std::string& notice : run.notices) ui::messages().plain(notice);
}

void RebateManagementWindow::total(RebateKindId kind) {
    if (!context_.account_connection) return;
    const RebateKind& k = rebate_kind(kind);
    total_rebates(*context_.account_connection, k);
    const std::string table = k.totals_table;
    const std::string title = trim(lbtitle->text().toStdString()) + "统计结果";
    catalog_.open(kRebateTotalsWindow, false, false, [&table, &title](QWidget& window) {
        if (auto* totals = dynamic_cast<RebateTotalsWindow*>(&window)) totals->show_totals(table, title);
    });
}

void RebateManagementWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Each page's list takes the room the window has beyond its design.
    const QSize margins(ui::twips_to_pixels(kWindowWidth - kFrameWidth), ui::twips_to_pixels(kWindowHeight - kFrameHeight));
    for (ui::Grid* grid : grids_) ui::fit_list_panel(*this, *frame1, *grid, margins, 100);
    lbtitle->move(std::max(0, (frame1->width() - lbtitle->width()) / 2), lbtitle->y());
}

}  // namespace morvantis::finance::rebates
