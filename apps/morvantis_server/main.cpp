// morvantis_server, the server manager: re-creates the main database, makes
// and deletes account sets and writes the server name.
#include <QApplication>

#include "platform/ui/application_setup.h"

#include "servermanager/windows/account_list_window.h"
#include "servermanager/windows/manager_startup.h"
#include "servermanager/windows/setup_window.h"
#include "session/login_context.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    morvantis::ui::setup_application(app, "morvantis_server");
    QApplication::setQuitOnLastWindowClosed(false);

    morvantis::session::LoginContext context;
    if (!morvantis::servermanager::read_manager_settings(context)) return 0;
    morvantis::servermanager::SetupWindow setup(context);
    if (setup.exec() != QDialog::Accepted) return 0;
    morvantis::servermanager::AccountListWindow accounts(context);
    accounts.exec();
    return 0;
}
