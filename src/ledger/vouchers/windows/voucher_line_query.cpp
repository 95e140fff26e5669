/*
 * Turns rows of conditions over the voucher lines into a query and shows what matches. The
 * condition window fills its field lists once, while it is built. OK leads to run_query(), which
 * makes a where clause of the panel's rows, builds the column select from the same layout and
 * hands both to a new result window. The login context is held by reference, so it has to outlive
 * the condition window.
 */
#include "ledger/vouchers/windows/voucher_line_query.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include "common/text.h"
#include "forms/records/filter_condition.h"
#include "metadata/grid_select.h"
#include "platform/db/connection.h"
#include "platform/ui/centred_frame.h"
#include "platform/ui/document_background.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/window_keys.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "session/login_context.h"

namespace morvantis::ledger {

namespace {

// Designed sizes, in twips: one condition row a line, its connector to the
// next row at the end of the line.
constexpr int kLineQueryWindowWidth = 6600;
constexpr int kLineQueryWindowHeight = 3900;
constexpr int kLineQueryFrameWidth = 6300;
constexpr int kLineQueryFrameHeight = 3450;
constexpr int kLineQueryFirstRowTop = 240;
constexpr int kLineQueryRowStep = 540;
constexpr int kLineQueryBoxHeight = 330;

constexpr const char* kLineResultCaption = "记帐凭证查询结果";

void line_query_failed(const std::exception& e) { ui::messages().info(std::string("查询失败：") + e.what()); }

void centre_line_query_window(QWidget& window) {
    // Works from the current size, so the window is resized before it comes here. A 400 by 200
    // window has its rect centre at (199, 99); on a 1000 by 800 area starting at (0, 0), centred
    // on (499, 399), its corner goes to (300, 300). Without a screen the window stays where it is.
    if (QScreen* screen = window.screen()) window.move(screen->availableGeometry().center() - window.rect().center());
}

}  // namespace

std::string voucher_line_query_title(std::string_view company_name) {
    return trim(company_name) + "记帐凭证查询";
}

VoucherLineResultWindow::VoucherLineResultWindow(session::LoginContext& context, QWidget* parent)
    : QueryResultWindow(context, parent) {
    setObjectName(kVoucherLineResultName);
    setWindowTitle(QString::fromUtf8(kLineResultCaption));
}

// Made from the same constant as the object name, so a change to that constant also changes the
// template file looked for.
std::string VoucherLineResultWindow::template_name() const { return std::string(kVoucherLineResultName) + ".xls"; }

// The header declares frame1 ahead of filter, and members are built in that order, so the panel
// receives a finished frame. Swapping the declarations would hand it an uninitialised pointer. As
// the window deletes itself on close, it has to be created with new.
VoucherLineQueryWindow::VoucherLineQueryWindow(session::LoginContext& context, QWidget* parent)
    : QWidget(parent), frame1(new QFrame(this)), filter(frame1), context_(context) {
    setObjectName(kVoucherLineQueryName);
    setWindowTitle(QStringLiteral("查询凭证"));
    setAttribute(Qt::WA_DeleteOnClose);
    ui::set_document_background(*this);
    resize(ui::twips_to_pixels(kLineQueryWindowWidth), ui::twips_to_pixels(kLineQueryWindowHeight));

    frame1->setObjectName("frame1");
    frame1->setFrameShape(QFrame::StyledPanel);
    frame1->setGeometry(ui::twips_rect(0, 0, kLineQueryFrameWidth, kLineQueryFrameHeight));

    for (int i = 0; i < forms::kQueryRowCount; ++i) {
        const int top = kLineQueryFirstRowTop + i * kLineQueryRowStep;
        filter.Combo1[i]->setGeometry(ui::twips_rect(240, top, 1800, kLineQueryBoxHeight));
        filter.Combo2[i]->setGeometry(ui::twips_rect(2100, top, 720, kLineQueryBoxHeight));
        filter.Text1[i]->setGeometry(ui::twips_rect(2880, top, 2160, kLineQueryBoxHeight));
        // A connector joins a row to the one after it, so the last row gets none.
        if (i < forms::kQueryRowCount - 1) filter.Combo3[i]->setGeometry(ui::twips_rect(5160, top, 900, kLineQueryBoxHeight));
    }
    // Every list also takes a typed text.
    for (auto* boxes : {&filter.Combo1, &filter.Combo2, &filter.Combo3})
        for (QComboBox* box : *boxes) box->setEditable(true);

    // With four rows this is 240 + 4 * 540 + 240 = 2640 twips, one gap below the last row step.
    const int buttons_top = kLineQueryFirstRowTop + forms::kQueryRowCount * kLineQueryRowStep + 240;
    uc_yes1 = new ui::PictureButton(ui::ButtonFace::Yes, frame1);
    uc_yes1->setObjectName("uc_yes1");
    uc_yes1->setGeometry(ui::twips_rect(kLineQueryFrameWidth - 2 * 1230, buttons_top, ui::kFaceButtonWidthTwips,
                                        ui::kFaceButtonHeightTwips));
    uc_cancel1 = new ui::PictureButton(ui::ButtonFace::Cancel, frame1);
    uc_cancel1->setObjectName("uc_cancel1");
    uc_cancel1->setGeometry(ui::twips_rect(kLineQueryFrameWidth - 1230, buttons_top, ui::kFaceButtonWidthTwips,
                                           ui::kFaceButtonHeightTwips));
    connect(uc_yes1, &ui::PictureButton::pressed, this, ui::window_action([this] { run_query(); }));
    connect(uc_cancel1, &ui::PictureButton::pressed, this, [this] { ui::close_window(this); });
    // Esc cancels, Enter in a condition confirms, as the buttons do.
    ui::set_escape_button(*this, *uc_cancel1->Command1);
    ui::set_default_button(*this, *uc_yes1->Command1);

    // With no account open, or when the layout cannot be read, the window still opens, only
    // without the loaded fields. The exception is told here so that it does not break off the
    // constructor.
    if (context_.account_connection) {
        try {
            filter.fill_fields(forms::query_field_lists(
                metadata::Layout::load(*context_.account_connection, kVoucherLinesTable)));
        } catch (const std::exception& e) {
            ui::messages().info(std::string("读取查询项目失败：") + e.what());
        }
    }
    centre_line_query_window(*this);
}

// What can fail while the condition and the select are built comes first, so such a failure leaves
// an earlier result window as it was. A failure in show_result() comes later, when the earlier
// result is already gone.
bool VoucherLineQueryWindow::run_query() {
    if (!context_.account_connection) {
        ui::messages().info("没有打开帐套,不能查询。");
        return false;
    }
    db::Connection& connection = *context_.account_connection;
    forms::QueryCondition condition;
    std::string select;
    try {
        forms::ConditionBuilder builder(connection, kVoucherLinesTable);
        condition = filter.condition(builder, forms::RowJoin::Flat);
        // The select takes the layout the builder already holds, so the columns shown and the
        // conditions rest on one reading of it.
        select = metadata::build_grid_select(connection, builder.layout(), metadata::SelectMode::Shown);
    } catch (const std::exception& e) {
        line_query_failed(e);
        return false;
    }
    // A fresh result window each time, modal over this one.
    delete result_.data();
    // Deleting the old window has cleared result_, a QPointer, and on the first query the delete
    // of null did nothing. Until the new window has shown its result, result_window() therefore
    // returns null.
    auto* window = new VoucherLineResultWindow(context_, this);
    // The window has a parent, so it needs this flag to stand on its own: modality applies to
    // top-level windows, and the centring moves it in screen coordinates.
    window->setWindowFlag(Qt::Window);
    window->setWindowModality(Qt::ApplicationModal);
    centre_line_query_window(*window);
    // The lines of a voucher together, in the order they were written.
    if (!window->show_result(kVoucherLinesTable, voucher_line_query_title(context_.company_name), select,
                             condition.where, " order by j0, ID")) {
        delete window;
        return false;
    }
    // Set again after show_result(), which was given the longer printed title, so that the window
    // ends with its short caption.
    window->setWindowTitle(QString::fromUtf8(kLineResultCaption));
    result_ = window;
    return true;
}

void VoucherLineQueryWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ui::centre_frame(*this, *frame1, 100);
}

}  // namespace morvantis::ledger
