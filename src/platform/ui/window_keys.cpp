/*
 * Stores a window's Escape and default keys as child objects and finds them again from the focused
 * control. Setting a key replaces the earlier one of its kind. A key press climbs the parents from
 * the focus to the nearest widget that has such a key.
 */
#include "platform/ui/window_keys.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

namespace morvantis::ui {

namespace window_keys {

// What set_escape_button, set_default_button and set_escape_action give a
// window: a child naming the button, or holding the action.
class WindowKey final : public QObject {
public:
    WindowKey(QWidget& window, QAbstractButton* button, std::function<void()> action, bool escape)
        : QObject(&window), button_(button), action_(std::move(action)), escape_(escape) {}
    bool escape() const { return escape_; }
    // Presses the button or runs the action; false when the button can't
    // be pressed now (gone, hidden or disabled).
    bool press(bool auto_repeat) {
        if (action_) {
            // A held key is reported as handled but acts only on its first press.
            if (!auto_repeat) action_();
            return true;
        }
        QAbstractButton* button = button_.data();
        // Checks visibility up to the button's own window, so a button on a hidden container is
        // refused too.
        if (!button || !button->isEnabled() || !button->isVisibleTo(button->window())) return false;
        if (!auto_repeat) button->click();
        return true;
    }

private:
    QPointer<QAbstractButton> button_;
    std::function<void()> action_;
    bool escape_;
};

WindowKey* key_of(const QWidget& window, bool escape) {
    // Looks at direct children only, so a key set on an inner widget is not taken for the outer
    // one's.
    for (QObject* child : window.children())
        if (auto* key = dynamic_cast<WindowKey*>(child); key && key->escape() == escape) return key;
    return nullptr;
}

void set_key(QWidget& window, QAbstractButton* button, std::function<void()> action, bool escape) {
    // An Escape button and an Escape action share one slot, so setting either removes the other.
    // Deleting null is harmless.
    delete key_of(window, escape);
    new WindowKey(window, button, std::move(action), escape);
}

}  // namespace window_keys

void set_escape_button(QWidget& window, QAbstractButton& button) { window_keys::set_key(window, &button, {}, true); }
void set_default_button(QWidget& window, QAbstractButton& button) { window_keys::set_key(window, &button, {}, false); }
void set_escape_action(QWidget& window, std::function<void()> action) {
    window_keys::set_key(window, nullptr, std::move(action), true);
}

bool press_window_key(QWidget& focus, bool escape, bool auto_repeat) {
    for (QWidget* w = &focus; w; w = w->parentWidget()) {
        // The nearest key decides alone: if its button is disabled, the result is false and no
        // outer key is tried.
        if (auto* key = window_keys::key_of(*w, escape)) return key->press(auto_repeat);
        if (w->isWindow()) break;
    }
    return false;
}

}  // namespace morvantis::ui
