/*
 * Builds one partner's running-balance detail in the database and shows it in an editable grid.
 * open_partner_detail runs the build first, then makes the window, loads it and hands it to the
 * presenter or to exec. The build and the window meet only in the side's detail table, so load has
 * to follow a build for the same side and code. A failed build ends before a window exists, while
 * a failed read still shows the window under its title.
 */
#include "finance/arap/windows/partner_detail_window.h"

#include <QFrame>
#include <QLabel>
#include <QResizeEvent>

#include "common/text.h"
#include "forms/list_source.h"
#include "platform/db/connection.h"
#include "platform/ui/centred_frame.h"
#include "platform/ui/data_control.h"
#include "platform/ui/document_background.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/title_label.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "printing/grid_print.h"
#include "printing/printable_grid.h"
#include "session/login_context.h"

namespace morvantis::finance::arap {

namespace {

// Designed sizes, in twips.
constexpr int kDetailWindowWidth = 11000;
constexpr int kDetailWindowHeight = 7000;
constexpr int kDetailFrameWidth = 10700;
constexpr int kDetailFrameHeight = 6500;
constexpr int kDetailButtonTop = 5900;

}  // namespace

PartnerDetailWindow::PartnerDetailWindow(session::LoginContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName(kPartnerDetailWindowName);
    setWindowTitle(QStringLiteral("明细浏览"));
    resize(ui::twips_to_pixels(kDetailWindowWidth), ui::twips_to_pixels(kDetailWindowHeight));

    frame1 = new QFrame(this);
    frame1->setObjectName("frame1");
    frame1->setGeometry(ui::twips_rect(0, 0, kDetailFrameWidth, kDetailFrameHeight));
    lbtitle = ui::make_title_label(frame1, QString(), 16);

    Adodc1 = new ui::DataControl(this);
    Adodc1->setObjectName("Adodc1");
    vsgrid1 = new ui::Grid(frame1);
    vsgrid1->setObjectName("vsgrid1");
    // The grid starts at 600 and is 5900 - 720 = 5180 twips high, so it ends at 5780, 120 above
    // the buttons.
    vsgrid1->setGeometry(ui::twips_rect(120, 600, kDetailFrameWidth - 240, kDetailButtonTop - 720));
    vsgrid1->bind(Adodc1);
    // Typed values go straight to their row of the detail table; a value
    // the column refuses is told by the grid and keeps the cursor.
    vsgrid1->set_editable(true);
    vsgrid1->set_enter_moves_on(true);
    vsgrid1->set_heading_sort(true);

    uc_print1 = new ui::PictureButton(ui::ButtonFace::Print, frame1);
    uc_print1->setObjectName("uc_print1");
    uc_print1->setGeometry(ui::twips_rect(120, kDetailButtonTop, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
    uc_exit1 = new ui::PictureButton(ui::ButtonFace::Exit, frame1);
    uc_exit1->setObjectName("uc_exit1");
    uc_exit1->setGeometry(ui::twips_rect(kDetailFrameWidth - 120 - ui::kFaceButtonWidthTwips, kDetailButtonTop,
                                         ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
    connect(uc_print1, &ui::PictureButton::pressed, this, ui::window_action([this] { print(); }));
    connect(uc_exit1, &ui::PictureButton::pressed, this, &QDialog::accept);
    ui::set_document_background(*this);
}

// Runs before the QObject base deletes the children, so the grid still exists for this call.
PartnerDetailWindow::~PartnerDetailWindow() { vsgrid1->detach_from(this); }

bool PartnerDetailWindow::load(PartnerSide side, const std::string& code) {
    // The title is set before the connection is tested, so it stands even when no list can be
    // read.
    lbtitle->setText(QString::fromStdString(std::string(partner_detail_title(side))) + QString::fromStdString(trim(code)));
    lbtitle->adjustSize();
    // Centring uses the label's width, so adjustSize has to run on the new text first.
    lbtitle->move((frame1->width() - lbtitle->width()) / 2, ui::twips_to_pixels(120));
    if (!context_.account_connection) return false;
    try {
        // The build numbers the rows in its hidden sequence column; the list
        // reads them in that order, so the running balance reads down.
        const std::string table(partner_detail_table(side));
        forms::open_data_control(*Adodc1, context_,
                                 forms::build_grid_select(context_, table, "1") + " order by " +
                                     context_.account_connection->quote_identifier(kPartnerDetailOrderColumn));
    } catch (const std::exception& e) {
        ui::messages().info(std::string("读取明细失败:\n") + e.what());
        return false;
    }
    vsgrid1->fit_columns(900, 2400);
    return true;
}

bool PartnerDetailWindow::print() {
    if (!context_.account_connection) return false;
    printing::ModelPrintableGrid grid(*vsgrid1->model());
    // The heading joins the company name and the title label without a space, so it names the side
    // and partner last loaded.
    return printing::print_grid_to_excel(*context_.account_connection, kPartnerDetailTemplate, grid,
                                         trim(context_.company_name) + lbtitle->text().toStdString(), "1", "", "");
}

void PartnerDetailWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    ui::centre_frame(*this, *frame1, 100);
}

bool open_partner_detail(session::LoginContext& context, PartnerSide side, const std::string& code, QWidget* parent,
                         const DetailPresenter& present) {
    if (!context.account_connection) return false;
    try {
        build_partner_detail(*context.account_connection, side, trim(code));
    } catch (const std::exception& e) {
        ui::messages().info(std::string("生成明细失败:\n") + e.what());
        return false;
    }
    // The window lives on the stack: a presenter must not keep its reference after returning.
    PartnerDetailWindow window(context, parent);
    // The result is left aside on purpose of the return value: load has already told a read error,
    // and true here means that the build succeeded and the window was presented.
    window.load(side, code);
    if (present) present(window);
    else window.exec();
    return true;
}

}  // namespace morvantis::finance::arap
