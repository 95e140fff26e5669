#pragma once
// The one handler of every window action (a button click, a menu command, a
// grid or field event). A failure that the action does not handle itself —
// a database error, a workbook error, anything else thrown — is shown to the
// operator in a "软件信息" message instead of ending the program. Every write
// of an action runs in its own transaction, which has rolled back by the time
// the failure arrives here, so the data is as it was; the window stays open
// as it was.
//
//   connect(button, &QPushButton::clicked, this, [this] { ui::run_window_action([&] { save(); }); });
#include <functional>

namespace morvantis::ui {

// Runs `action`; true when it finished, false when it failed and the failure
// was shown.
bool run_window_action(const std::function<void()>& action) noexcept;

}  // namespace morvantis::ui
