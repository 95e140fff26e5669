#include "documents/internal/windows/cost_adjustment_window.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

#include "common/text.h"
#include "documents/document_messages.h"
#include "documents/posting/document_posting.h"
#include "documents/internal/cost_adjustment.h"
#include "forms/add_modify_window.h"
#include "forms/list_source.h"
#include "forms/record_deletion.h"
#include "ledger/voucher_makers/generated_voucher.h"
#include "platform/db/paged_recordset.h"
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
#include "stock/cost_adjustment_posting.h"
#include "printing/grid_print.h"
#include "printing/printable_grid.h"
#include "queries/windows/query_window.h"
#include "session/access_code.h"
#include "platform/ui/document_background.h"
#include "session/login_context.h"
#include "session/rights.h"
#include "session/window_catalog.h"

namespace morvantis::documents {

namespace {

// Designed sizes, in twips.
constexpr int kWindowWidth = 11400;
constexpr int kWindowHeight = 7500;
constexpr int kFrameWidth = 11100;
constexpr int kFrameHeight = 6900;
constexpr int kButtonTop = 720;

// The list's table as the list, the query and the print name it.
constexpr const char* kListTable = "CBTZ";
constexpr const char* kListOrder = " order by ck,pp,xh";
constexpr const char* kPrintTemplate = "cbtz.xls";

}  // namespace

CostAdjustmentWindow::CostAdjustmentWindow(session::WindowCatalog& catalog, QWidget* parent)
    : QWidget(parent), catalog_(catalog), context_(catalog.context()) {
    setObjectName(kCostAdjustmentWindowName);
    setWindowTitle(QString::fromUtf8(kCostAdjustmentTitle));
    setAttribute(Qt::WA_DeleteOnClose);

    frame1 = new QFrame(this);
    frame1->setObjectName("frame1");
    frame1->setGeometry(ui::twips_rect(0, 0, kFrameWidth, kFrameHeight));

    lbtitle = ui::make_title_label(frame1, QString(), 18);

    Adodc1 = new ui::DataControl(this);
    Adodc1->setObjectName("Adodc1");

    int left = 120;
    auto picture = [&](ui::ButtonFace face, const char* name) {
        auto* b = new ui::PictureButton(face, frame1);
        b->setObjectName(name);
        b->setGeometry(ui::twips_rect(left, kButtonTop, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
        left += ui::kFaceButtonWidthTwips + 100;
        return b;
    };
    auto face = [&](ui::ButtonFace f, const char* name) {
        auto* b = ui::make_face_button(f, frame1);
        b->setObjectName(name);
        b->setGeometry(ui::twips_rect(left, kButtonTop, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
        left += ui::kFaceButtonWidthTwips + 100;
        return b;
    };
    add_record1 = picture(ui::ButtonFace::AddRecord, "add_record1");
    uc_modi1 = picture(ui::ButtonFace::Modify, "uc_modi1");
    uc_delete1 = picture(ui::ButtonFace::Delete, "uc_delete1");
    uc_search1 = picture(ui::ButtonFace::Search, "uc_search1");
    uc_print1 = picture(ui::ButtonFace::Print, "uc_print1");
    uc_rz1 = face(ui::ButtonFace::Post, "uc_rz1");
    uc_frz1 = face(ui::ButtonFace::Unpost, "uc_frz1");
    uc_cspz1 = face(ui::ButtonFace::MakeVoucher, "uc_cspz1");
    uc_exit1 = picture(ui::ButtonFace::Exit, "uc_exit1");

    auto action = [this](void (CostAdjustmentWindow::*step)()) { return ui::window_action(this, step); };
    connect(add_record1, &ui::PictureButton::pressed, this, action(&CostAdjustmentWindow::add_record));
    connect(uc_modi1, &ui::PictureButton::pressed, this, action(&CostAdjustmentWindow::modify_record));
    connect(uc_delete1, &ui::PictureButton::pressed, this, action(&CostAdjustmentWindow::delete_record));
    connect(uc_search1, &ui::PictureButton::pressed, this, action(&CostAdjustmentWindow::search));
    connect(uc_print1, &ui::PictureButton::pressed, this, action(&CostAdjustmentWindow::print));
    connect(uc_rz1, &QPushButton::clicked, this, action(&CostAdjustmentWindow::post_all));
    connect(uc_frz1, &QPushButton::clicked, this, action(&CostAdjustmentWindow::unpost_all));
    connect(uc_cspz1, &QPushButton::clicked, this, action(&CostAdjustmentWindow::make_voucher));
    connect(uc_exit1, &ui::PictureButton::pressed, this, [this] { ui::close_window(this); });

    vsgrid1 = new ui::Grid(frame1);
    vsgrid1->setObjectName("vsgrid1");
    vsgrid1->bind(Adodc1);
    vsgrid1->set_editable(false);
    vsgrid1->setGeometry(ui::twips_rect(120, 1280, kFrameWidth - 240, 5400));
    connect(vsgrid1, &ui::Grid::current_cell_changed, this, ui::window_action([this](int row, int) {
        if (row >= 0 && Adodc1->is_open()) Adodc1->recordset().move_to(row);
    }));

    ui::set_document_background(*this);
    resize(ui::twips_to_pixels(kWindowWidth), ui::twips_to_pixels(kWindowHeight));
}

void CostAdjustmentWindow::load() {
    lbtitle->setText(QString::fromStdString(trim(context_.company_name) + kCostAdjustmentTitle));
    lbtitle->adjustSize();
    lbtitle->move((frame1->width() - lbtitle->width()) / 2, ui::twips_to_pixels(120));
    try {
        if (context_.account_connection) settle_pending_adjustments(*context_.account_connection);
        forms::open_data_control(*Adodc1, context_, forms::build_grid_select(context_, kListTable, "1") + kListOrder);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("读取") + kCostAdjustmentTitle + "失败:\n" + e.what());
        return;
    }
    if (vsgrid1->row_count() > 0) vsgrid1->set_current(0, 0);
}

void CostAdjustmentWindow::rebind_list() {
    // A row just added or modified shows the figures its post all will book.
    if (context_.account_connection && Adodc1->is_open() && settle_pending_adjustments(*context_.account_connection) > 0)
        Adodc1->refresh();
    vsgrid1->rebind();
}

bool CostAdjustmentWindow::on_current_row() {
    if (!Adodc1->is_open()) return false;
    auto& recordset = Adodc1->recordset();
    int row = vsgrid1->current_row();
    if (row >= 0) recordset.move_to(row);
    return !recordset.eof() && !recordset.bof();
}

bool CostAdjustmentWindow::current_row_posted() {
    auto& recordset = Adodc1->recordset();
    int key = recordset.key_field();
    if (key < 0 || !context_.account_connection) return false;
    return cost_adjustment_is_posted(*context_.account_connection, recordset.value(key));
}

// --- Add, modify, delete ---

void CostAdjustmentWindow::add_record() {
    forms::open_add_window(context_, *this, this, kCostAdjustmentTable);
}

void CostAdjustmentWindow::modify_record() {
    if (!on_current_row()) {
        ui::messages().info(kNoRowToModifyMessage);
        return;
    }
    // A posted row has moved the stock: changing it would leave the stock
    // and the ledger telling another story.
    if (current_row_posted()) {
        ui::messages().info(kPostedNoSaveMessage);
        return;
    }
    forms::open_modify_window(context_, *this, this, kCostAdjustmentTable);
}

void CostAdjustmentWindow::delete_record() {
    if (!on_current_row()) return;
    if (current_row_posted()) {
        ui::messages().info(kPostedNoDeleteMessage);
        return;
    }
    forms::delete_current_record(*Adodc1, vsgrid1);
}

// --- Query, print ---

void CostAdjustmentWindow::search() {
    queries::open_query_window(catalog_, this, kListTable, "0", lbtitle->text().toStdString());
}

void CostAdjustmentWindow::print() {
    if (!session::check_right(context_, kCostAdjustmentPrintRight)) return;
    if (!context_.account_connection) return;
    printing::ModelPrintableGrid grid(*vsgrid1->model());
    printing::print_grid_to_excel(*context_.account_connection, kPrintTemplate, grid, lbtitle->text().toStdString(),
                                  "1", "", "");
}

// --- Post all, unpost all ---

void CostAdjustmentWindow::post_all() {
    if (!context_.account_connection) return;
    try {
        posting::post_cost_adjustments(*context_.account_connection);
    } catch (const posting::CostAdjustmentRefused& refusal) {
        ui::messages().info(refusal.what());
        return;
    }
    load();
    ui::messages().info(posting::kAdjustmentsPostedMessage);
}

void CostAdjustmentWindow::unpost_all() {
    if (!context_.account_connection) return;
    if (!session::ask_access_code(context_)) return;
    try {
        unpost_cost_adjustments_with_voucher(*context_.account_connection);
    } catch (const posting::CostAdjustmentRefused& refusal) {
        ui::messages().info(refusal.what());
        return;
    } catch (const CostAdjustmentVoucherBooked& refusal) {
        ui::messages().info(refusal.what());
        return;
    }
    load();
    ui::messages().info(posting::kAdjustmentsUnpostedMessage);
}

// --- The voucher ---

void CostAdjustmentWindow::make_voucher() {
    if (!context_.account_connection) return;
    db::Connection& connection = *context_.account_connection;
    if (posting::has_unposted_adjustments(connection)) {
        ui::messages().info(kUnpostedAdjustmentsMessage);
        return;
    }
    Decimal total = uncovered_adjustment_total(connection);
    if (total.is_zero()) {
        ui::messages().info(kNoVoucherDataMessage);
        return;
    }
    if (!ui::messages().ask_yes_no(kMakeVoucherQuestion)) return;
    auto result = make_cost_adjustment_voucher(connection, total, context_.current_user, context_.work_date,
                                               [] { return ui::messages().ask_yes_no(ledger::kReplaceVoucherQuestion); });
    if (!result.message.empty()) ui::messages().info(result.message);
}

// --- Resizing ---

void CostAdjustmentWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The adjustments take the room the window has beyond its design.
    const QSize margins(ui::twips_to_pixels(kWindowWidth - kFrameWidth), ui::twips_to_pixels(kWindowHeight - kFrameHeight));
    ui::fit_list_panel(*this, *frame1, *vsgrid1, margins, 400);
    lbtitle->move((frame1->width() - lbtitle->width()) / 2, lbtitle->y());
    vsgrid1->refresh_rows();
    frame1->show();
}

}  // namespace morvantis::documents
