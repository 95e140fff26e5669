/*
 * Runs a ledger close from a confirmation window whose texts and close function come from a
 * CloseWindowKind record. The two accessors supply the month-end and year-end records, and the
 * constructor lays out the frame, the explanation and the two buttons from them. Pressing uc_yes1
 * leads to run_close, which checks the connection, asks the question, calls the kind's function
 * and shows the outcome. The window keeps references to its kind and to the login context, so both
 * must outlive it.
 */
#include "ledger/close/windows/close_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QStyle>

#include "common/text.h"
#include "platform/ui/document_background.h"
#include "platform/ui/messages.h"
#include "platform/ui/read_only_refusal.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "session/login_context.h"

namespace morvantis::ledger {

namespace {

// Designed sizes, in twips.
constexpr int kWindowWidth = 6600;
constexpr int kWindowHeight = 3600;
constexpr int kFrameLeft = 240;
constexpr int kFrameTop = 120;
constexpr int kFrameWidth = 6120;
constexpr int kFrameHeight = 2400;
// The frame ends at 120 + 2400 = 2520 twips, so the buttons start 180 twips below it.
constexpr int kButtonTop = 2700;

}  // namespace

const CloseWindowKind& month_close_window() {
    // Built on the first call and kept until the program ends, so the reference a window stores
    // stays valid.
    static const CloseWindowKind kind{
        kMonthCloseWindow, "财务期末结算", "期末结算",
        "期末结转将系统中本月的科目数据进行结转，同时系统将损益类的科目也自动产生转帐凭证，请确认是否继续？",
        &close_month};
    return kind;
}

const CloseWindowKind& year_close_window() {
    static const CloseWindowKind kind{
        kYearCloseWindow, "年末结算", "年末结算",
        "年末结转将系统中本年利润科目数据结转到未分配利润，同时将科目的年末数转成期初数，确认是否继续？",
        &close_year};
    return kind;
}

CloseWindow::CloseWindow(const CloseWindowKind& kind, session::LoginContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), kind_(kind), context_(context) {
    setObjectName(kind.name);
    setWindowTitle(QString::fromUtf8(kind.caption));
    // Closing deletes the window, so it must be created with new; its child widgets go with it.
    setAttribute(Qt::WA_DeleteOnClose);

    Frame1 = new QGroupBox(QString::fromUtf8(kind.frame), this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(ui::twips_rect(kFrameLeft, kFrameTop, kFrameWidth, kFrameHeight));
    Image1 = new QLabel(Frame1);
    Image1->setObjectName("Image1");
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    Image1->setGeometry(ui::twips_rect(240, 480, 720, 720));
    Label1 = new QLabel(QString::fromUtf8(kind.text), Frame1);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The text spans 1200 to 5880 of the frame's 6120 twips, leaving 240 on the right, and ends at
    // 2160 of 2400, leaving 240 below.
    Label1->setGeometry(ui::twips_rect(1200, 480, kFrameWidth - 1440, kFrameHeight - 720));

    uc_yes1 = new ui::PictureButton(ui::ButtonFace::Yes, this);
    uc_yes1->setObjectName("uc_yes1");
    // The buttons sit 120 twips either side of the window's middle (3300), which leaves a gap of
    // 240 between them.
    uc_yes1->setGeometry(ui::twips_rect(kWindowWidth / 2 - ui::kFaceButtonWidthTwips - 120, kButtonTop,
                                        ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
    uc_exit1 = new ui::PictureButton(ui::ButtonFace::Exit, this);
    uc_exit1->setObjectName("uc_exit1");
    uc_exit1->setGeometry(ui::twips_rect(kWindowWidth / 2 + 120, kButtonTop, ui::kFaceButtonWidthTwips,
                                         ui::kFaceButtonHeightTwips));
    connect(uc_yes1, &ui::PictureButton::pressed, this, ui::window_action(this, &CloseWindow::run_close));
    connect(uc_exit1, &ui::PictureButton::pressed, this, [this] { ui::close_window(this); });

    ui::set_document_background(*this);
    setFixedSize(ui::twips_to_pixels(kWindowWidth), ui::twips_to_pixels(kWindowHeight));
}

void CloseWindow::run_close() {
    // The null test must come first, since the read-only test dereferences the connection; either
    // one ends the run before the question is asked.
    if (!context_.account_connection || ui::tell_if_read_only(*context_.account_connection)) return;
    if (!ui::messages().ask_yes_no(kCloseQuestion, ui::kSoftwareTitle, ui::Icon::None)) return;
    // The working date and operator are read from the context now, after the Yes, not when the
    // window opened.
    const CloseOutcome outcome =
        kind_.close(*context_.account_connection, CloseVoucherStamp{context_.work_date, trim(context_.current_user)});
    if (outcome.accounts_missing)
        ui::messages().info(outcome.refusal, ui::application_title());
    else
        ui::messages().plain(outcome.closed ? std::string(kCloseDoneMessage) : outcome.refusal);
}

}  // namespace morvantis::ledger
