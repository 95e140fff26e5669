/*
 * Turns the operator's answer into one of three outcomes, for a single window or a whole round of
 * them. A round has two passes: every window is asked first, and only when none stays are the
 * discarding ones told.
 */
#include "platform/ui/unsaved_changes.h"

#include <QWidget>

#include "platform/ui/messages.h"
#include "platform/ui/window_action.h"

namespace morvantis::ui {

UnsavedChoice ask_about_unsaved_changes(const std::string& what, const std::function<bool()>& save) {
    const Message question{kSoftwareTitle, "【" + what + "】" + kUnsavedChangesQuestion, Icon::Question,
                           Buttons::YesNoCancel, Answer::Yes};
    switch (messages().show(question)) {
    case Answer::Yes: {
        // A save that fails says why and keeps the window open.
        bool saved = false;
        // If save throws, the handler shows the failure and saved remains false, so the window
        // stays.
        run_window_action([&] { saved = save(); });
        return saved ? UnsavedChoice::Saved : UnsavedChoice::Stay;
    }
    case Answer::No: return UnsavedChoice::LetGo;
    default: return UnsavedChoice::Stay;
    }
}

bool unsaved_changes_let_close(const std::string& what, const std::function<bool()>& save) {
    return ask_about_unsaved_changes(what, save) != UnsavedChoice::Stay;
}

bool settle_unsaved_changes(const std::vector<QWidget*>& windows) {
    // Only collected here, since a later window may still stay; saves already made in the round
    // are kept.
    std::vector<HoldsUnsavedChanges*> let_go;
    for (QWidget* window : windows) {
        auto* holder = dynamic_cast<HoldsUnsavedChanges*>(window);
        // Null entries and windows of other types are skipped.
        if (!holder) continue;
        switch (holder->ask_before_closing()) {
        case UnsavedChoice::Stay: return false;
        case UnsavedChoice::LetGo: let_go.push_back(holder); break;
        case UnsavedChoice::Saved: break;
        }
    }
    for (HoldsUnsavedChanges* holder : let_go) holder->let_unsaved_changes_go();
    return true;
}

}  // namespace morvantis::ui
