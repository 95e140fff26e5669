#include "session/account_windows.h"

#include <QCoreApplication>
#include <QEvent>
#include <vector>

#include "platform/ui/messages.h"
#include "platform/ui/unsaved_changes.h"
#include "platform/ui/window_frame.h"
#include "platform/ui/window_registry.h"

namespace morvantis::session {

bool survives_account_switch(const std::string& window_name) {
    return window_name == "frmmenu" || window_name == "frmcwgl" || window_name == "frmAbout" ||
           window_name == "frmrelogin";
}

bool close_account_windows(ui::WindowRegistry& registry, const AccountWindowsClosing& closing) {
    auto keep = [&](const std::string& name) {
        return survives_account_switch(name) || (!closing.switching_window.empty() && name == closing.switching_window);
    };
    std::vector<QWidget*> closing_windows;
    for (const std::string& name : registry.open_names())
        if (!keep(name)) closing_windows.push_back(registry.find(name));
    if (closing_windows.empty()) return true;
    if (!closing.notice.empty()) ui::messages().info(closing.notice, closing.title);
    // Every question first: 取消 on one ends the round with every window
    // open as it was.
    if (!ui::settle_unsaved_changes(closing_windows)) {
        if (!closing.refused.empty()) ui::messages().info(closing.refused, closing.title);
        return false;
    }
    const bool closed = registry.close_all(keep);
    // The closed windows are deleted now, before the old connection goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A closed window brings the window it was opened from forward (the
    // navigation, as a rule); the window making the switch stays in front,
    // once those have come.
    if (!closing.switching_window.empty()) ui::activate_window_later(registry.find(closing.switching_window));
    if (!closed && !closing.refused.empty()) ui::messages().info(closing.refused, closing.title);
    return closed;
}

}  // namespace morvantis::session
