/*
 * Lists the approved vouchers and posts them, or takes postings back, as one operation on the open
 * account. The constructor only lays out the window; load() has to be called to fill the list.
 * Both commands refuse a read-only account, ask for confirmation, do the work and close the
 * window. The list is for reading: its selection is not passed to either command.
 */
#include "ledger/vouchers/windows/voucher_posting_window.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "ledger/vouchers/voucher_posting.h"
#include "ledger/vouchers/voucher_store.h"
#include "platform/ui/caption_fit.h"
#include "platform/ui/messages.h"
#include "platform/ui/read_only_refusal.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "session/login_context.h"

namespace morvantis::ledger {

namespace {

// Designed sizes, in twips.
constexpr int kWindowWidth = 4800;
constexpr int kWindowHeight = 4000;
constexpr int kListLeft = 240;
constexpr int kListTop = 480;
constexpr int kListWidth = 2880;
constexpr int kListHeight = 3240;
constexpr int kButtonLeft = 3360;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;
constexpr int kButtonGap = 600;

bool confirmed(const char* question) {
    return ui::messages().ask_yes_no(question, ui::kSoftwareTitle, ui::Icon::Information);
}

}  // namespace

VoucherPostingWindow::VoucherPostingWindow(session::LoginContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(kVoucherPostingWindowName);
    setWindowTitle("登帐/反登帐");
    setAttribute(Qt::WA_DeleteOnClose);

    Label1 = new QLabel("未登帐凭证列表", this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(ui::twips_rect(kListLeft, 180, kListWidth, 255));
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    List1->setGeometry(ui::twips_rect(kListLeft, kListTop, kListWidth, kListHeight));

    // The lambda places a button and moves top down by 600, so the order of the calls is the order
    // on screen: 480, 1080 and 1680 twips.
    int top = kListTop;
    auto button = [&](const char* caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setGeometry(ui::twips_rect(kButtonLeft, top, kButtonWidth, kButtonHeight));
        top += kButtonGap;
        return b;
    };
    Command1 = button("登帐(&S)", "Command1");
    Command3 = button("反登帐(&F)", "Command3");
    Command2 = button("返回(&E)", "Command2");
    connect(Command1, &QPushButton::clicked, this, ui::window_action(this, &VoucherPostingWindow::post));
    connect(Command3, &QPushButton::clicked, this, ui::window_action(this, &VoucherPostingWindow::unpost));
    connect(Command2, &QPushButton::clicked, this, [this] { ui::close_window(this); });

    setFixedSize(ui::twips_to_pixels(kWindowWidth), ui::twips_to_pixels(kWindowHeight));
    ui::fit_captions(*this);
}

void VoucherPostingWindow::load() {
    // Emptied first, so a second load does not list the vouchers twice. An account has to be open,
    // as the connection is used without a test.
    List1->clear();
    for (const std::string& number : approved_voucher_numbers(*context_.account_connection))
        List1->addItem(QString::fromStdString(number));
}

void VoucherPostingWindow::post() {
    // The read-only test comes first, so the operator is not asked to confirm something that
    // cannot be done.
    if (ui::tell_if_read_only(*context_.account_connection) || !confirmed(kPostQuestion)) return;
    try {
        post_vouchers(*context_.account_connection, context_.current_user);
    } catch (const VoucherOutOfDate& refused) {
        // Nothing posted; the window stays.
        ui::messages().info(refused.what());
        return;
    }
    // Reached only after the posting has gone through. The window is deleted on close, so no
    // member should be used after this line.
    ui::close_window(this);
}

void VoucherPostingWindow::unpost() {
    if (ui::tell_if_read_only(*context_.account_connection) || !confirmed(kUnpostQuestion)) return;
    // An exception from here skips the close, and the window stays open.
    unpost_vouchers(*context_.account_connection);
    ui::close_window(this);
}

}  // namespace morvantis::ledger
