/*
 * Runs the payment and the receipt register from one class, with the PaymentRegister passed in
 * supplying table, rights, templates and voucher prefix. The base list window is built first; the
 * constructor then fits in the voucher button and puts a guard on the recordset. Printing branches
 * into a slip or a list, while the voucher button checks the current row, asks, and hands a
 * request to the replaceable maker.
 */
#include "finance/registers/windows/payment_register_window.h"

#include <QLabel>

#include "common/text.h"
#include "finance/registers/windows/register_list_print.h"
#include "ledger/voucher_makers/generated_voucher.h"
#include "ledger/voucher_makers/settlement_voucher.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/messages.h"
#include "platform/ui/read_only_refusal.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "printing/payment_slip_print.h"
#include "printing/printable_grid.h"
#include "queries/windows/list_window_hooks.h"
#include "session/login_context.h"
#include "session/rights.h"
#include "session/window_catalog.h"

namespace morvantis::finance {

// The window keeps a reference to the kind, not a copy, so the kind must outlive it.
PaymentRegisterWindow::PaymentRegisterWindow(session::WindowCatalog& catalog, const PaymentRegister& kind,
                                             QWidget* parent)
    : ListWindow(catalog, payment_register_list(kind), queries::list_window_hooks(), parent), kind_(kind), login_(catalog.context()) {
    // The voucher button goes between print and exit.
    uc_cspz1 = new ui::PictureButton(ui::ButtonFace::MakeVoucher, frame1);
    uc_cspz1->setObjectName("uc_cspz1");
    // The voucher button takes over the place of the exit button, so this must run before the exit
    // button is moved to 120 + 6 * 1200 = 7320 twips.
    uc_cspz1->setGeometry(uc_exit1->geometry());
    uc_exit1->setGeometry(ui::twips_rect(120 + 6 * 1200, 720, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
    connect(uc_cspz1, &ui::PictureButton::pressed, this, ui::window_action(this, &PaymentRegisterWindow::make_voucher));
    // The guard sits on the recordset, so it applies to writes made through this list; it is given
    // the register's table and prefix, for example fkd and F.
    Adodc1->recordset().set_write_guard(
        ledger::summed_rows_guard(ledger::settlement_rows(kind_.table), kind_.voucher_prefix));
}

void PaymentRegisterWindow::print_register() {
    if (!session::check_right(login_, kind_.print_right)) return;
    if (!login_.account_connection) return;
    if (ui::messages().ask_yes_no(kPrintChoiceQuestion)) {
        // Yes prints just the current grid row through the slip template and returns, so the list
        // print below is reached only on No.
        printing::ModelPrintableGrid grid(*vsgrid1->model());
        printing::print_payment_slip_to_excel(kind_.slip_template, grid, vsgrid1->current_row(), kSlipCopyNote,
                                              kSlipSignatureLine, lbtitle->text().toStdString());
        return;
    }
    print_register_list(*login_.account_connection, *this, kind_.list_template);
}

void PaymentRegisterWindow::make_voucher() {
    if (!login_.account_connection || ui::tell_if_read_only(*login_.account_connection)) return;
    std::optional<db::Value> amount;
    if (Adodc1->is_open()) amount = Adodc1->value_at(vsgrid1->current_row(), kAmountCaption);
    // A missing value and one that gives no number both end as nullopt, and so get the same
    // message as an amount of 0.
    std::optional<Decimal> number = amount ? amount->decimal() : std::nullopt;
    if (!number || number->is_zero()) {
        ui::messages().info(kNoSettlementsMessage);
        return;
    }
    if (!ui::messages().ask_yes_no(kMakeSettlementVoucherQuestion)) return;
    ledger::SettlementVoucherRequest request;
    // The request names the table and carries no query condition or amount: the current row's
    // amount only decides whether the voucher may be started.
    request.table = kind_.table;
    request.form_name = kind_.name;
    request.summary = kind_.name;
    request.number_prefix = kind_.voucher_prefix;
    request.work_date = login_.work_date;
    request.maker = trim(login_.current_user);
    // The maker calls the lambda when it needs the user's consent to replace a voucher, so that
    // question may follow the one above.
    ledger::MakeResult result = make_voucher_(
        *login_.account_connection, request, [] { return ui::messages().ask_yes_no(ledger::kReplaceVoucherQuestion); });
    if (!result.message.empty()) ui::messages().info(result.message);
}

}  // namespace morvantis::finance
