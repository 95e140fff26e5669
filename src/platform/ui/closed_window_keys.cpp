#include "platform/ui/closed_window_keys.h"

#include <QKeyEvent>
#include <QWindow>

namespace morvantis::ui {

bool ClosedWindowKeys::takes(QObject* watched, QEvent& event) {
    const QEvent::Type type = event.type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
    auto* window = qobject_cast<QWindow*>(watched);
    if (!window) return false;
    auto& key = static_cast<QKeyEvent&>(event);
    const bool of_closed_window =
        key_ != 0 && key.key() == key_ && (!window_ || (window_ != window && !window_->isVisible()));
    if (type != QEvent::KeyRelease && !key.isAutoRepeat()) {
        // Pressed anew, but for a press at the very instant the key was let
        // go: a repeat whose release and press the window system did not
        // pair (a busy program reads the second one late).
        if (!(of_closed_window && key.timestamp() == released_at_)) {
            // A key that is a shortcut (a button's Alt+letter) brings its
            // window the override only, no press.
            key_ = key.key();
            window_ = window;
            return false;
        }
    } else if (!of_closed_window) {
        return false;
    }
    if (type == QEvent::KeyRelease && !key.isAutoRepeat()) released_at_ = key.timestamp();
    // An override accepted keeps the key from being a shortcut of the
    // window below; its press that follows is taken here too.
    event.accept();
    return true;
}

}  // namespace morvantis::ui
