/*
 * Builds a read-only grid window and fills it from one of two databases. The constructor only lays
 * out the controls. load() sets the title and the query, tries the main database and, on a
 * db::DbError, falls back to the login's account connection; the grid is bound last, to the same
 * data control in both cases.
 */
#include "admin/windows/account_set_list_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/text.h"
#include "platform/db/connection.h"
#include "platform/ui/data_control.h"
#include "platform/ui/document_background.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/title_label.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "session/login_context.h"
#include "session/window_catalog.h"

namespace morvantis::admin {

AccountSetListWindow::AccountSetListWindow(session::WindowCatalog& catalog, QWidget* parent)
    : QWidget(parent), context_(catalog.context()) {
    setObjectName(kAccountSetListWindow);
    setWindowTitle("帐套管理");
    setAttribute(Qt::WA_DeleteOnClose);
    ui::set_document_background(*this);
    resize(560, 420);

    auto* outer = new QVBoxLayout(this);
    frame1 = new QWidget(this);
    frame1->setObjectName("frame1");
    outer->addWidget(frame1);
    auto* layout = new QVBoxLayout(frame1);
    lbtitle = ui::make_title_label(frame1, "帐套管理", 16);
    layout->addWidget(lbtitle);
    Adodc1 = new ui::DataControl(this);
    Adodc1->setObjectName("Adodc1");
    vsgrid1 = new ui::Grid(frame1);
    vsgrid1->setObjectName("vsgrid1");
    vsgrid1->set_editable(false);
    layout->addWidget(vsgrid1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    uc_exit1 = new ui::PictureButton(ui::ButtonFace::Exit, frame1);
    uc_exit1->setObjectName("uc_exit1");
    buttons->addWidget(uc_exit1);
    layout->addLayout(buttons);
    connect(uc_exit1, &ui::PictureButton::pressed, this, [this] { ui::close_window(this); });
}

// Child widgets are deleted by the QWidget base destructor, after this class's part is gone, so
// the grid is detached while the window is still whole.
AccountSetListWindow::~AccountSetListWindow() { vsgrid1->detach_from(this); }

void AccountSetListWindow::load() {
    lbtitle->setText(QString::fromStdString(trim(context_.company_name) + "帐套管理"));
    // Set before either connection is chosen, so one select serves both databases.
    Adodc1->set_record_source(kAccountSetSelect);
    try {
        // A connection of the list's own: the login's main connection may
        // have been replaced or closed by the operations that borrow it.
        if (context_.main_connection_string.empty()) throw db::DbError(db::DbError::Kind::Connection, "没有主数据库");
        Adodc1->set_connection_string(context_.main_connection_string);
        Adodc1->refresh();
    } catch (const db::DbError& error) {
        ui::messages().info(std::string("无法读取主数据库的帐套列表,显示本帐套中的副本。\n") + error.what());
        // With no second source the window stays open with its title and an unbound grid.
        if (!context_.account_connection) return;
        Adodc1->set_connection(*context_.account_connection);
        // This refresh runs in the handler, outside the try, so its own failure goes on to the
        // caller of load().
        Adodc1->refresh();
    }
    vsgrid1->bind(Adodc1);
}

}  // namespace morvantis::admin
