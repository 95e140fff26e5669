#pragma once
// The checks and questions both close windows put before a close, ahead of
// any lock or transaction: the confirmation, the file's refusals (an empty
// path or one without a file name, a file that a `history` row names) and
// the overwrite of another existing file (Yes, default No); then the other
// child windows of the client closed, as a switch of the data set closes
// them, so that none shows or saves the documents the close clears.
#include <string>

namespace morvantis::db {
class Connection;
}
namespace morvantis::ui {
class WindowRegistry;
}
namespace morvantis::periodclose {

inline constexpr const char* kCloseClosesWindowsNotice = "将进行期末结转，已打开的功能窗口将全部关闭。";
inline constexpr const char* kCloseWindowsRefused = "有窗口未能关闭，请先关闭所有功能窗口再进行期末结转。";

// True when the close may go on; every refusal and every No ends here.
bool close_confirmed_with_file(db::Connection& account, const std::string& file);

// Closes the open windows of `open_windows` but the close window
// `close_window` (and those that hold no data of the set, the navigation):
// the notice first, then each window with unsaved changes asks whether to
// save them; 取消 on one keeps every window open and refuses the close
// before anything runs (false). Without a registry (a window opened on its
// own) there is nothing to close.
bool close_other_windows_first(ui::WindowRegistry* open_windows, const char* close_window);

}  // namespace morvantis::periodclose
