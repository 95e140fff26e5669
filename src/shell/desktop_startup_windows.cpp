#include "shell/desktop_startup_windows.h"

#include <QApplication>

#include "platform/ui/messages.h"
#include "servermanager/setup_window.h"
#include "shell/notice_window.h"
#include "shell/splash_window.h"

namespace morvantis::shell {

bool DesktopStartupWindows::show_notice() {
    NoticeWindow notice;
    notice.exec();
    return !notice.cancelled();
}

bool DesktopStartupWindows::show_login(LoginContext& context) {
    ui::messages().info("登录窗口尚未提供.");
    return false;
}

void DesktopStartupWindows::show_main(LoginContext& context) {
    auto* splash = new SplashWindow;
    splash->show();
    splash->repaint();
    QApplication::processEvents();
    splash->close();
    splash->deleteLater();
}

void DesktopStartupWindows::show_setup(LoginContext& context) {
    servermanager::SetupWindow window(context);
    window.exec();
}

}  // namespace morvantis::shell
