/*
 * Adds posting, voucher making and a guarded modify to the generic list window over the count
 * sheet. The list itself is described by stock_count_list, which the constructor hands to
 * ListWindow together with the query hooks. Posting and voucher making each run to their end
 * within one button click, refuse a read-only connection and turn exceptions into messages. After
 * a successful posting the list is loaded again.
 */
#include "inventory/windows/stock_count_window.h"

#include <QFrame>
#include <QLabel>

#include "common/text.h"
#include "inventory/stock_count_posting.h"
#include "inventory/stock_count_row_guard.h"
#include "inventory/stock_count_voucher.h"
#include "ledger/voucher_makers/summary_voucher.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/read_only_refusal.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "queries/windows/list_window_hooks.h"
#include "session/login_context.h"
#include "session/window_catalog.h"

namespace morvantis::inventory {

forms::ListDefinition stock_count_list() {
    forms::ListDefinition list;
    list.window = kStockCountWindowName;
    list.caption = "盘点表";
    list.title = "盘点表";
    list.table = kStockCountTable;
    list.order = " order by ck,pp,xh";
    list.print_right = "成本调整打印";  // the count has no print right of its own
    list.print_template = "pdb.xls";
    list.right = "盘点表";
    return list;
}

StockCountWindow::StockCountWindow(session::WindowCatalog& catalog, QWidget* parent)
    : ListWindow(catalog, stock_count_list(), queries::list_window_hooks(), parent), login_(catalog.context()) {
    // Every change through the list meets the posted-row refusal; the modify
    // button asks first (modify_count_row) so as not to open the window at all.
    Adodc1->recordset().set_write_guard(posted_count_row_guard());
    // The two buttons of the count go between print and exit.
    uc_rz1 = new ui::PictureButton(ui::ButtonFace::Post, frame1);
    uc_rz1->setObjectName("uc_rz1");
    uc_cspz1 = new ui::PictureButton(ui::ButtonFace::MakeVoucher, frame1);
    uc_cspz1->setObjectName("uc_cspz1");
    place_button(*uc_rz1, 5);
    place_button(*uc_cspz1, 6);
    // uc_exit1 comes from the base window and is placed anew, behind the two added buttons.
    place_button(*uc_exit1, 7);
    connect(uc_rz1, &ui::PictureButton::pressed, this, ui::window_action(this, &StockCountWindow::post_count));
    connect(uc_cspz1, &ui::PictureButton::pressed, this, ui::window_action(this, &StockCountWindow::make_voucher));

    Fmenu = new QFrame(frame1);
    Fmenu->setObjectName("Fmenu");
    Fmenu->setFrameShape(QFrame::Box);
    Fmenu->setAutoFillBackground(true);
    Fmenu->setGeometry(ui::twips_rect(3000, 3000, 5100, 700));
    lmenu = new QLabel(Fmenu);
    lmenu->setObjectName("lmenu");
    lmenu->setGeometry(ui::twips_rect(120, 180, 4860, 340));
    Fmenu->hide();
}

void StockCountWindow::modify_count_row() {
    if (Adodc1->is_open()) {
        auto& recordset = Adodc1->recordset();
        const int row = vsgrid1->current_row();
        // Moves the recordset to the grid's row, so the row tested here is the row the user
        // selected.
        if (row >= 0) recordset.move_to(row);
        if (!recordset.eof() && !recordset.bof() && recordset.key_field() >= 0 && login_.account_connection) {
            try {
                auto id = recordset.value(recordset.key_field()).integer();
                // The posted state is asked by key over the connection, not read from the list,
                // whose rows may be older. A null key skips the test and goes on to the base
                // method.
                if (id && stock_count_row_posted(*login_.account_connection, *id)) {
                    ui::messages().info(kPostedRowMessage);
                    return;
                }
            } catch (const std::exception& e) {
                // When the state cannot be read, the row is treated as not open to change and the
                // modify window stays shut.
                ui::messages().info(std::string("读取盘点表失败:\n") + e.what());
                return;
            }
        }
    }
    ListWindow::modify_record();
}

void StockCountWindow::post_count() {
    if (!login_.account_connection || ui::tell_if_read_only(*login_.account_connection)) return;
    Fmenu->show();
    Fmenu->raise();
    try {
        post_stock_count(*login_.account_connection, [this](const std::string& goods) {
            lmenu->setText(QString::fromStdString("系统正在对:" + goods + "入帐......"));
            // setText alone would wait for the event loop, which this call does not return to
            // until the posting ends; repaint draws the name at once.
            lmenu->repaint();
        });
    } catch (const NothingToPost& refused) {
        // Having nothing to post is a refusal, not a failure, so it has its own handler ahead of
        // the general one and shows its own text.
        Fmenu->hide();
        ui::messages().info(refused.what());
        return;
    } catch (const std::exception& e) {
        Fmenu->hide();
        ui::messages().info(std::string("盘点表入帐失败,数据未作改动:\n") + e.what());
        return;
    }
    load();
    Fmenu->hide();
    ui::messages().info(kCountPostedMessage);
}

void StockCountWindow::make_voucher() {
    if (!login_.account_connection || ui::tell_if_read_only(*login_.account_connection)) return;
    db::Connection& connection = *login_.account_connection;
    try {
        StockCountVoucherPlan plan = plan_stock_count_voucher(connection, login_.work_date, trim(login_.current_user));
        // The refusal comes before the question, so the user is not asked to confirm a voucher
        // that cannot be made.
        if (!plan.refusal.empty()) {
            ui::messages().info(plan.refusal);
            return;
        }
        if (!ui::messages().ask_yes_no(kMakeCountVoucherQuestion)) return;
        // The callback lets the maker put the replace question itself, at the point where it needs
        // the answer; the rows of the plan go along with the request.
        ledger::MakeResult result = ledger::make_stock_count_voucher(
            connection, plan.request, [] { return ui::messages().ask_yes_no(ledger::kReplaceVoucherQuestion); },
            plan.rows);
        if (!result.message.empty()) ui::messages().info(result.message);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("转入记帐凭证失败:\n") + e.what());
    }
}

}  // namespace morvantis::inventory
