#include "platform/ui/unsaved_changes.h"

#include "platform/ui/messages.h"
#include "platform/ui/window_action.h"

namespace morvantis::ui {

bool unsaved_changes_let_close(const std::string& what, const std::function<bool()>& save) {
    const Message question{kSoftwareTitle, "【" + what + "】" + kUnsavedChangesQuestion, Icon::Question,
                           Buttons::YesNoCancel, Answer::Yes};
    switch (messages().show(question)) {
    case Answer::Yes: {
        // A save that fails says why and keeps the window open.
        bool saved = false;
        run_window_action([&] { saved = save(); });
        return saved;
    }
    case Answer::No: return true;
    default: return false;
    }
}

}  // namespace morvantis::ui
