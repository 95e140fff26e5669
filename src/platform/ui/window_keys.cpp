#include "platform/ui/window_keys.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

namespace morvantis::ui {

namespace window_keys {

// What set_escape_button and set_default_button give a window: a child
// naming the button.
class WindowKey final : public QObject {
public:
    WindowKey(QWidget& window, QAbstractButton& button, bool escape)
        : QObject(&window), button_(&button), escape_(escape) {}
    QAbstractButton* button() const { return button_.data(); }
    bool escape() const { return escape_; }

private:
    QPointer<QAbstractButton> button_;
    bool escape_;
};

WindowKey* key_of(const QWidget& window, bool escape) {
    for (QObject* child : window.children())
        if (auto* key = dynamic_cast<WindowKey*>(child); key && key->escape() == escape) return key;
    return nullptr;
}

void set_key(QWidget& window, QAbstractButton& button, bool escape) {
    delete key_of(window, escape);
    new WindowKey(window, button, escape);
}

}  // namespace window_keys

void set_escape_button(QWidget& window, QAbstractButton& button) { window_keys::set_key(window, button, true); }
void set_default_button(QWidget& window, QAbstractButton& button) { window_keys::set_key(window, button, false); }

QAbstractButton* window_key_button(const QWidget& focus, bool escape) {
    for (const QWidget* w = &focus; w; w = w->parentWidget()) {
        if (auto* key = window_keys::key_of(*w, escape)) return key->button();
        if (w->isWindow()) break;
    }
    return nullptr;
}

}  // namespace morvantis::ui
