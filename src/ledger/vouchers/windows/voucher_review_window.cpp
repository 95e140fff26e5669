/*
 * Adds reviewing to the shared voucher window: a clickable state label, a red out-of-date note and
 * two buttons that act on many vouchers at once. Paging, locating and loading stay in
 * VoucherWindow, which calls voucher_loaded and then voucher_shown here. A click on the label
 * hands the stored number and the state on screen to review_voucher, and the answer is written
 * back to the label and the reviewer box. The bulk steps close the window when they succeed, so
 * they refresh nothing on it.
 */
#include "ledger/vouchers/windows/voucher_review_window.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/text.h"
#include "ledger/vouchers/voucher_review.h"
#include "ledger/vouchers/voucher_states.h"
#include "ledger/vouchers/voucher_store.h"
#include "ledger/vouchers/windows/voucher_lines_table.h"
#include "ledger/vouchers/windows/voucher_picker.h"
#include "platform/ui/link_label.h"
#include "platform/ui/messages.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "session/login_context.h"
#include "session/window_catalog.h"

namespace morvantis::ledger {

VoucherReviewWindow::VoucherReviewWindow(session::WindowCatalog& catalog)
    : VoucherWindow(catalog, kVoucherReviewWindow, QStringLiteral("记帐凭证审核"),
                    {kUnreviewed, kApproved, kRejected}, VoucherPickerCaller::Review) {
    Shape1 = new QFrame(this);
    Shape1->setObjectName("Shape1");
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setGeometry(ui::twips_rect(9400, 120, 2400, 520));
    lsh = new ui::LinkLabel(QString::fromUtf8(kUnreviewed.data(), static_cast<int>(kUnreviewed.size())), Shape1);
    lsh->setObjectName("lsh");
    lsh->setAlignment(Qt::AlignCenter);
    lsh->setGeometry(ui::twips_rect(40, 40, 2320, 440));
    connect(lsh, &ui::LinkLabel::clicked, this, ui::window_action(this, &VoucherReviewWindow::review_shown_voucher));
    out_of_date_note =
        new QLabel(QString::fromUtf8(kOutOfDateNote) + ",\n" + QString::fromUtf8(kOutOfDateAdvice), this);
    out_of_date_note->setObjectName("out_of_date_note");
    out_of_date_note->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    out_of_date_note->setStyleSheet(QStringLiteral("color: red;"));
    out_of_date_note->setGeometry(ui::twips_rect(7100, 120, 2200, 520));
    out_of_date_note->hide();

    Command1 = add_button(QStringLiteral("全部审核"), "Command1");
    Command2 = add_button(QStringLiteral("全部反审核"), "Command2");
    // Has to follow the last add_button, since it places just the buttons registered by then. The
    // base constructor has already registered locate and query, so these two come third and
    // fourth.
    lay_out_buttons();
    connect(Command1, &QPushButton::clicked, this, ui::window_action(this, &VoucherReviewWindow::approve_all));
    connect(Command2, &QPushButton::clicked, this, ui::window_action(this, &VoucherReviewWindow::unapprove_all));
}

void VoucherReviewWindow::voucher_loaded(const ShownVoucher& voucher) {
    if (!voucher.state.empty()) lsh->setText(QString::fromStdString(voucher.state));
    out_of_date_note->setVisible(voucher_out_of_date(*context_.account_connection, voucher.number));
}

// Runs after voucher_loaded, so for a voucher that was found the note stays as set there. With no
// stored voucher behind the window, the note left from the one before is taken away.
void VoucherReviewWindow::voucher_shown() {
    if (stored_number().empty()) out_of_date_note->hide();
}

void VoucherReviewWindow::last_line_finished() { MSF1->setFocus(); }

void VoucherReviewWindow::review_shown_voucher() {
    std::optional<ReviewStep> step;
    try {
        // The state goes in as the label shows it, not as read afresh, so the step starts from
        // what the operator saw when clicking.
        step = review_voucher(*context_.account_connection, stored_number(), trim(lsh->text().toStdString()),
                              context_.current_user);
    } catch (const VoucherOutOfDate& refused) {
        // Out of date since it was loaded, perhaps: shown so from now on.
        out_of_date_note->show();
        ui::messages().info(refused.what());
        return;
    }
    if (!step) {
        // Moved meanwhile, gone, or none loaded: show what is stored now.
        if (!stored_number().empty()) show_voucher(stored_number());
        return;
    }
    // The step carries the new state and reviewer, so no reload is needed, and the next click
    // starts from the state written here.
    lsh->setText(QString::fromStdString(step->state));
    txtshh->setText(QString::fromStdString(step->reviewer));
}

void VoucherReviewWindow::approve_all() {
    try {
        approve_all_vouchers(*context_.account_connection, context_.current_user);
    } catch (const VoucherOutOfDate& refused) {
        // Nothing approved; the window stays for the vouchers to be seen.
        ui::messages().info(refused.what());
        return;
    }
    ui::messages().plain(kApprovedAllMessage);
    ui::close_window(this);
}

void VoucherReviewWindow::unapprove_all() {
    // If this throws, neither the message nor the close below is reached, so success is not
    // reported for a step that failed.
    unapprove_all_vouchers(*context_.account_connection);
    ui::messages().plain(kUnapprovedAllMessage);
    ui::close_window(this);
}

}  // namespace morvantis::ledger
