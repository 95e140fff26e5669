// orvexa, the client every operator runs.
#include <QApplication>

#include "documents/posting/posted_tables.h"
#include "forms/line_procedure_source.h"
#include "metadata/line_procedure.h"
#include "orvexa/program_windows.h"
#include "platform/ui/application_setup.h"

#include "shell/desktop_startup_windows.h"
#include "session/login_context.h"
#include "shell/login.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    morvantis::ui::setup_application(app, "orvexa");
    // Data controls resolve "addX2 'dh'" record sources to generated selects.
    morvantis::forms::install_line_procedure_source();
    // On the server the tables a posting rewrites keep room for the rows'
    // new versions: the login makes each account set so.
    morvantis::shell::install_account_set_preparation(morvantis::documents::keep_room_in_posted_tables);
    // Closing a dialog of the start-up must not end the program early.
    QApplication::setQuitOnLastWindowClosed(false);

    morvantis::session::LoginContext context;
    morvantis::shell::DesktopStartupWindows windows(morvantis::orvexa::register_program_windows);
    auto result = morvantis::shell::run_startup(context, windows);
    if (result != morvantis::shell::StartupResult::MainShown) return 0;
    QApplication::setQuitOnLastWindowClosed(true);
    return app.exec();
}
