/*
 * Adds net pay, a salary voucher and a signed list print to the generic list window over yggz. The
 * constructor places the buttons and guards the recordset. Net pay is computed over the whole
 * table and the list is then reloaded, whereas the voucher is planned from the rows the list's
 * current condition selects. Database work for both runs under a catch that turns exceptions into
 * a message.
 */
#include "finance/registers/windows/salary_register_window.h"

#include <QLabel>

#include "common/text.h"
#include "finance/registers/salary_net_pay.h"
#include "finance/registers/windows/register_list_print.h"
#include "finance/registers/salary_print_texts.h"
#include "finance/registers/salary_voucher.h"
#include "ledger/voucher_makers/summary_replace_rows.h"
#include "ledger/voucher_makers/summary_voucher.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/messages.h"
#include "platform/ui/read_only_refusal.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "queries/windows/list_window_hooks.h"
#include "session/login_context.h"
#include "session/rights.h"
#include "session/window_catalog.h"

namespace morvantis::finance {

forms::ListDefinition salary_register_list() {
    forms::ListDefinition list;
    list.window = kSalaryRegisterWindowName;
    list.caption = "员工工资";
    list.title = "员工工资";
    list.table = "yggz";
    list.print_right = "员工工资打印";
    list.print_template = "yggz.xls";
    list.right = "员工工资";
    return list;
}

SalaryRegisterWindow::SalaryRegisterWindow(session::WindowCatalog& catalog, QWidget* parent)
    : ListWindow(catalog, salary_register_list(), queries::list_window_hooks(), parent), login_(catalog.context()) {
    // The two buttons of the register go between print and exit.
    auto place = [&](QWidget* button, int index) {
        // Slots are 1200 twips apart, starting at 120: index 5 gives 6120, 6 gives 7320 and 7
        // gives 8520, which moves the exit button to the right of the two new ones.
        button->setGeometry(ui::twips_rect(120 + index * 1200, 720, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
    };
    uc_total1 = new ui::PictureButton(ui::ButtonFace::Total, frame1);
    uc_total1->setObjectName("uc_total1");
    uc_cspz1 = new ui::PictureButton(ui::ButtonFace::MakeVoucher, frame1);
    uc_cspz1->setObjectName("uc_cspz1");
    place(uc_total1, 5);
    place(uc_cspz1, 6);
    place(uc_exit1, 7);
    connect(uc_total1, &ui::PictureButton::pressed, this,
            ui::window_action(this, &SalaryRegisterWindow::compute_net_pay));
    connect(uc_cspz1, &ui::PictureButton::pressed, this, ui::window_action(this, &SalaryRegisterWindow::make_voucher));
    // salary_rows() without a condition stands for the whole table, so the guard does not depend
    // on the query the list shows.
    Adodc1->recordset().set_write_guard(ledger::summed_rows_guard(salary_rows(), kSalaryVoucherPrefix));
}

void SalaryRegisterWindow::compute_net_pay() {
    if (!login_.account_connection || ui::tell_if_read_only(*login_.account_connection)) return;
    try {
        // The namespace is spelled out because the member function of the same name would
        // otherwise hide the free function.
        finance::compute_net_pay(*login_.account_connection);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("工资统计失败,数据未作改动:\n") + e.what());
        return;
    }
    // The computation writes straight to the database, so the grid shows the old pay until this
    // reload; a failure has returned above and leaves the list as it was.
    load();
    ui::messages().info(kNetPayDoneMessage);
}

std::optional<Decimal> SalaryRegisterWindow::current_net_pay() {
    if (!Adodc1->is_open()) return std::nullopt;
    const int row = vsgrid1->current_row();
    // With no row selected or an empty grid the index falls outside the rows; nullopt then makes
    // the plan refuse.
    if (row < 0 || row >= vsgrid1->row_count()) return std::nullopt;
    auto value = Adodc1->value_at(row, "实发工资");
    return value ? value->decimal() : std::nullopt;
}

void SalaryRegisterWindow::make_voucher() {
    if (!login_.account_connection || ui::tell_if_read_only(*login_.account_connection)) return;
    db::Connection& connection = *login_.account_connection;
    try {
        // The same condition and parameters that filter the list go into the voucher's rows, so a
        // queried list yields a voucher of just those rows.
        metadata::SqlCondition listed = current_condition();
        SalaryVoucherPlan plan =
            plan_salary_voucher(connection, current_net_pay(), salary_rows(listed.text, listed.params),
                                login_.work_date, trim(login_.current_user));
        // A refusal is told before the question, so the user is never asked to confirm a voucher
        // that cannot be made.
        if (!plan.refusal.empty()) {
            ui::messages().info(plan.refusal);
            return;
        }
        if (!ui::messages().ask_yes_no(kMakeSalaryVoucherQuestion)) return;
        // The rows go along with the request because they carry the total planned before the
        // question, which the maker checks.
        ledger::MakeResult result = ledger::make_voucher_from_amount(
            connection, plan.request, [] { return ui::messages().ask_yes_no(ledger::kReplaceVoucherQuestion); },
            plan.rows);
        if (!result.message.empty()) ui::messages().info(result.message);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("转入记帐凭证失败:\n") + e.what());
    }
}

void SalaryRegisterWindow::print_list() {
    // The right is checked before the connection, so a user without it is turned away first.
    if (!session::check_right(login_, list().print_right)) return;
    if (!login_.account_connection) return;
    print_register_list(*login_.account_connection, *this, list().print_template,
                        salary_signature_line(login_.current_user));
}

}  // namespace morvantis::finance
