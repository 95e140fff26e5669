/*
 * Shows the cost adjustments as a list and adds three actions on the whole table: post, unpost and
 * make a voucher. Rows not yet posted are settled when the list is prepared and again when it is
 * rebound. Modify and delete first put the recordset on the grid's row, then ask the database
 * whether that row is posted, and only then let the base list window act. Posting and unposting
 * reload the list, and the voucher is refused while an adjustment is still unposted.
 */
#include "documents/internal/windows/cost_adjustment_window.h"

#include <QPushButton>

#include "documents/document_messages.h"
#include "documents/internal/cost_adjustment.h"
#include "documents/posting/document_posting_vouchers.h"
#include "ledger/voucher_makers/generated_voucher.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/read_only_refusal.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/window_action.h"
#include "queries/windows/list_window_hooks.h"
#include "session/access_code.h"
#include "session/login_context.h"
#include "session/window_catalog.h"
#include "stock/cost_adjustment_posting.h"

namespace morvantis::documents {

forms::ListDefinition cost_adjustment_list() {
    forms::ListDefinition list;
    list.window = kCostAdjustmentWindowName;
    list.caption = kCostAdjustmentTitle;
    list.title = kCostAdjustmentTitle;
    list.table = "CBTZ";
    // Sorting by ck first keeps the items of one warehouse together.
    list.order = " order by ck,pp,xh";
    list.print_right = kCostAdjustmentPrintRight;
    list.print_template = "cbtz.xls";
    list.right = "成本调整";
    list.footer = false;
    return list;
}

CostAdjustmentWindow::CostAdjustmentWindow(session::WindowCatalog& catalog, QWidget* parent)
    : ListWindow(catalog, cost_adjustment_list(), queries::list_window_hooks(), parent), context_(catalog.context()) {
    // The three buttons of the adjustments go between print and exit.
    auto face = [&](ui::ButtonFace f, const char* name, int index) {
        auto* b = ui::make_face_button(f, frame1);
        b->setObjectName(name);
        place_button(*b, index);
        return b;
    };
    uc_rz1 = face(ui::ButtonFace::Post, "uc_rz1", 5);
    uc_frz1 = face(ui::ButtonFace::Unpost, "uc_frz1", 6);
    uc_cspz1 = face(ui::ButtonFace::MakeVoucher, "uc_cspz1", 7);
    // Exit moves to position 8 because the three added buttons take 5 to 7.
    place_button(*uc_exit1, 8);
    auto action = [this](void (CostAdjustmentWindow::*step)()) { return ui::window_action(this, step); };
    connect(uc_rz1, &QPushButton::clicked, this, action(&CostAdjustmentWindow::post_all));
    connect(uc_frz1, &QPushButton::clicked, this, action(&CostAdjustmentWindow::unpost_all));
    connect(uc_cspz1, &QPushButton::clicked, this, action(&CostAdjustmentWindow::make_voucher));
}

void CostAdjustmentWindow::prepare_rows() {
    if (context_.account_connection) settle_pending_adjustments(*context_.account_connection);
}

// The recordset is read again only when settling reports at least one row, and the base rebind
// comes last so that the grid shows the fresh figures. A list that is not open is not settled
// here.
void CostAdjustmentWindow::rebind_list() {
    // A row just added or modified shows the figures its post all will book.
    if (context_.account_connection && Adodc1->is_open() && settle_pending_adjustments(*context_.account_connection) > 0)
        Adodc1->refresh();
    ListWindow::rebind_list();
}

bool CostAdjustmentWindow::on_current_row() {
    if (!Adodc1->is_open()) return false;
    auto& recordset = Adodc1->recordset();
    // The grid's row number serves as the recordset position, so both must keep the same order.
    // With no current grid row the recordset stays where it is, and the answer depends on that
    // position.
    int row = vsgrid1->current_row();
    if (row >= 0) recordset.move_to(row);
    return !recordset.eof() && !recordset.bof();
}

// Call on_current_row first, since the key is read from wherever the recordset stands. The answer
// comes from the database because the list may have been loaded before the row was posted. Without
// a key field or a connection it is false.
bool CostAdjustmentWindow::current_row_posted() {
    auto& recordset = Adodc1->recordset();
    int key = recordset.key_field();
    if (key < 0 || !context_.account_connection) return false;
    return cost_adjustment_is_posted(*context_.account_connection, recordset.value(key));
}

// --- Modify, delete ---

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
    ListWindow::modify_record();
}

void CostAdjustmentWindow::delete_record() {
    // A list without a row ends quietly here, where modify_record shows a message. The row test
    // comes first because it also places the recordset for the posted test below.
    if (!on_current_row() || (context_.account_connection && ui::tell_if_read_only(*context_.account_connection)))
        return;
    if (current_row_posted()) {
        ui::messages().info(kPostedNoDeleteMessage);
        return;
    }
    ListWindow::delete_record();
}

// --- Post all, unpost all ---

void CostAdjustmentWindow::post_all() {
    // The connection is tested first because the read-only test dereferences it.
    if (!context_.account_connection || ui::tell_if_read_only(*context_.account_connection)) return;
    try {
        // Only the posting's own refusal is caught; another exception leaves the method before the
        // reload and the success message.
        stock::post_cost_adjustments(*context_.account_connection);
    } catch (const stock::CostAdjustmentRefused& refusal) {
        ui::messages().info(refusal.what());
        return;
    }
    // The reload comes before the message, so the list already shows the posted rows when the user
    // reads it.
    load();
    ui::messages().info(stock::kAdjustmentsPostedMessage);
}

void CostAdjustmentWindow::unpost_all() {
    if (!context_.account_connection || ui::tell_if_read_only(*context_.account_connection)) return;
    // The code is asked before anything changes, so a declined or wrong one leaves the adjustments
    // posted.
    if (!session::ask_access_code(context_)) return;
    try {
        // Two refusals can stop this step, one from the stock side and one about the voucher;
        // either is shown and ends the method without a reload.
        unpost_cost_adjustments_with_voucher(*context_.account_connection);
    } catch (const stock::CostAdjustmentRefused& refusal) {
        ui::messages().info(refusal.what());
        return;
    } catch (const CostAdjustmentVoucherBooked& refusal) {
        ui::messages().info(refusal.what());
        return;
    }
    load();
    ui::messages().info(stock::kAdjustmentsUnpostedMessage);
}

// --- The voucher ---

void CostAdjustmentWindow::make_voucher() {
    if (!context_.account_connection || ui::tell_if_read_only(*context_.account_connection)) return;
    db::Connection& connection = *context_.account_connection;
    // One unposted adjustment is enough to stop here, so the voucher is not made from a partly
    // posted table.
    if (stock::has_unposted_adjustments(connection)) {
        ui::messages().info(kUnpostedAdjustmentsMessage);
        return;
    }
    // The total is taken before the question and handed on to the voucher maker, so the amount
    // tested for zero is the amount it receives.
    Decimal total = uncovered_adjustment_total(connection);
    if (total.is_zero()) {
        ui::messages().info(kNoVoucherDataMessage);
        return;
    }
    if (!ui::messages().ask_yes_no(kMakeVoucherQuestion)) return;
    // The replace question goes along as a callback: the user sees it only if the voucher maker
    // calls for it, not each time a voucher is made.
    auto result = make_cost_adjustment_voucher(connection, total, context_.current_user, context_.work_date,
                                               [] { return ui::messages().ask_yes_no(ledger::kReplaceVoucherQuestion); });
    if (!result.message.empty()) ui::messages().info(result.message);
}

}  // namespace morvantis::documents
