/*
 * Runs the start-up steps with real windows. Notice, login and setup are stack dialogs run by
 * exec(), so each call blocks until its dialog closes. The main window is made on the heap and
 * left open, and it uses the catalogue held here, so this object must outlive it.
 */
#include "shell/desktop_startup_windows.h"

#include <QApplication>

#include "platform/ui/messages.h"
#include "servermanager/windows/setup_window.h"
#include "shell/login_window.h"
#include "shell/main_window.h"
#include "shell/notice_window.h"
#include "shell/splash_window.h"
#include "session/window_catalog.h"

namespace morvantis::shell {

DesktopStartupWindows::DesktopStartupWindows(WindowRegistration register_windows)
    : register_windows_(std::move(register_windows)) {}
DesktopStartupWindows::~DesktopStartupWindows() = default;

bool DesktopStartupWindows::show_notice() {
    NoticeWindow notice;
    notice.exec();
    return !notice.cancelled();
}

bool DesktopStartupWindows::show_login(session::LoginContext& context) {
    LoginWindow login(context, nullptr);
    login.load();
    login.exec();
    return login.ok();
}

void DesktopStartupWindows::show_main(session::LoginContext& context) {
    auto* splash = new SplashWindow;
    splash->show();
    splash->repaint();
    // Building the catalogue and loading the main window keep the event loop from running, so
    // pending events are handled now to get the splash drawn.
    QApplication::processEvents();

    catalog_ = std::make_unique<session::WindowCatalog>(context);
    register_windows_(*catalog_);
    auto* main = new MainWindow(context, *catalog_);
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->load();

    splash->close();
    splash->deleteLater();
    main->show();
}

void DesktopStartupWindows::show_setup(session::LoginContext& context) {
    servermanager::SetupWindow window(context);
    window.exec();
}

}  // namespace morvantis::shell
