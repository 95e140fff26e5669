/*
 * Adds to the shared list window what two kinds of base-data list need: the start and un-start
 * buttons, and a special writer for added rows. Both depend on flags copied from the list
 * description at construction. The buttons call the system start functions and reload the list
 * only when those report Done.
 */
#include "basedata/windows/basedata_list_window.h"

#include <QFrame>
#include <QPushButton>

#include "basedata/windows/price_list.h"
#include "basedata/windows/system_start_actions.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "queries/windows/list_window_hooks.h"
#include "session/login_context.h"
#include "session/window_catalog.h"

namespace morvantis::basedata {

BaseDataListWindow::BaseDataListWindow(session::WindowCatalog& catalog, BaseDataList list, QWidget* parent)
    : forms::ListWindow(catalog, list, queries::list_window_hooks(), parent),
      system_start_(list.system_start),
      adds_per_goods_item_(list.adds_per_goods_item) {
    if (!system_start_) return;
    const int left = buttons_end_twips();
    Command1 = new QPushButton(QStringLiteral("系统启用"), frame1);
    Command1->setObjectName("Command1");
    // Positions follow the end of the standard buttons. This button covers left + 240 to left +
    // 1640 and the next begins at left + 1760, a gap of 120 twips.
    Command1->setGeometry(ui::twips_rect(left + 240, 720, 1400, 444));
    Command2 = new QPushButton(QStringLiteral("系统反启用"), frame1);
    Command2->setObjectName("Command2");
    Command2->setGeometry(ui::twips_rect(left + 1760, 720, 1400, 444));
    connect(Command1, &QPushButton::clicked, this, ui::window_action(this, &BaseDataListWindow::start_system));
    connect(Command2, &QPushButton::clicked, this, ui::window_action(this, &BaseDataListWindow::unstart_system));
}

forms::AddWriter BaseDataListWindow::add_writer() const {
    // Other lists return an empty writer, which carries no function to call.
    if (adds_per_goods_item_) return insert_price_list_rows;
    return {};
}

void BaseDataListWindow::start_system() {
    session::LoginContext& context = catalog().context();
    if (!context.account_connection) return;
    // The basedata qualifier is required: inside the class the plain name finds this member
    // function, not the free one. A declined or refused start changes no stock, so the list is not
    // read again.
    if (basedata::start_system(*context.account_connection) == StartOutcome::Done) load();
}

void BaseDataListWindow::unstart_system() {
    session::LoginContext& context = catalog().context();
    if (!context.account_connection) return;
    if (basedata::unstart_system(*context.account_connection) == StartOutcome::Done) load();
}

}  // namespace morvantis::basedata
