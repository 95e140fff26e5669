#pragma once
// The question a window with unsaved changes asks before it closes (at exit,
// at a login into another data set): save them, let them go, or keep the
// window open with them.
#include <functional>
#include <string>

namespace morvantis::ui {

inline constexpr const char* kUnsavedChangesQuestion = "的修改还没有保存，是否保存？";

// Asks about the unsaved changes of the window `what` names. Yes runs
// `save` (true when it stored them), No lets them go, Cancel keeps them.
// True when the window may close: saved or let go.
bool unsaved_changes_let_close(const std::string& what, const std::function<bool()>& save);

}  // namespace morvantis::ui
