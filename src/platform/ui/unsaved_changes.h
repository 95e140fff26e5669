#pragma once
// The question a window with unsaved changes asks before it closes (at exit,
// at a login into another data set): save them, let them go, or keep the
// window open with them.
//
// A round of closes (the exit, a switch of the data set, a period close)
// asks every window before it closes any: 取消 on one question ends the
// round at once, with no further question, no window closed and no change
// let go (settle_unsaved_changes).
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace morvantis::ui {

inline constexpr const char* kUnsavedChangesQuestion = "的修改还没有保存，是否保存？";

enum class UnsavedChoice {
    Saved,  // Yes, and the save stored them
    LetGo,  // No
    Stay,   // Cancel, or Yes and the save failed (it said why)
};

// Asks about the unsaved changes of the window `what` names. Yes runs
// `save` (true when it stored them).
UnsavedChoice ask_about_unsaved_changes(const std::string& what, const std::function<bool()>& save);

// The same; true when the window may close: saved or let go.
bool unsaved_changes_let_close(const std::string& what, const std::function<bool()>& save);

// A window that may hold changes not yet saved, asked before a round of
// closes closes any window.
class HoldsUnsavedChanges {
public:
    virtual ~HoldsUnsavedChanges() = default;
    // Asks the question when the window holds unsaved changes; Saved when
    // it holds none. Nothing is let go yet.
    virtual UnsavedChoice ask_before_closing() = 0;
    // Its changes were let go in a round that goes on: it closes next
    // without asking again.
    virtual void let_unsaved_changes_go() = 0;
};

// Asks each of `windows` that holds unsaved changes, in order, and stops at
// the first that stays: false, no further question, and no window's changes
// let go. Otherwise true: the windows whose changes were let go close next
// without asking again.
bool settle_unsaved_changes(const std::vector<QWidget*>& windows);

}  // namespace morvantis::ui
