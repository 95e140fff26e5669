#pragma once
// The windows that show the login's data set, closed before the login moves
// to another one (a login into another account set, an archive of a business
// close, back from an archive), so that no window shows one data set's rows
// under the other's name nor saves into the set the login has moved to.
#include <string>

namespace morvantis::ui {
class WindowRegistry;
}

namespace morvantis::session {

// Windows that hold no data of the set and stay open across a switch.
bool survives_account_switch(const std::string& window_name);

struct AccountWindowsClosing {
    std::string title;    // of both messages
    std::string notice;   // said first, when a window is open
    std::string refused;  // said when one stayed open
    // A window that stays open too: the one making the switch.
    std::string switching_window;
};

// Closes every open window but those that survive the switch. Each window
// with unsaved changes asks first, as at exit, whether to save them or let
// them go; 取消 on one (or a save that failed) ends the round at once: no
// further question, no window closed, no change let go, and the result is
// false: the switch then does not go on. The closed windows are deleted
// before this returns, so none outlives the connection it read.
bool close_account_windows(ui::WindowRegistry& registry, const AccountWindowsClosing& closing);

}  // namespace morvantis::session
