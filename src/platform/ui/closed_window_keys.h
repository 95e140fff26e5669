#pragma once
// A key that closes the window it was typed in goes no further. Held down,
// the keyboard repeats it, and the repeats (and its release) would reach
// the window below, where the same key may mean something else: Alt+X,
// which closes a window through its 返回系统(&X), opens the main window's
// 财务管理(X) menu there, and the menu then takes the clerk's next key. So
// from a key pressed in a window that has closed since, until the key is
// let go, the key's events are taken before any window sees them. A key
// pressed anew is the clerk's next key and goes where it is typed. The
// keyboard rules (keyboard_rules.h) apply this to every key.
#include <QPointer>

class QEvent;
class QObject;
class QWindow;

namespace morvantis::ui {

class ClosedWindowKeys {
public:
    // Whether `event`, which the application's event filter sees on its way
    // to `watched`, is a key event of a key whose window has closed (to be
    // dropped). Each key reaches its window before its controls: it is
    // followed there.
    bool takes(QObject* watched, QEvent& event);

private:
    int key_ = 0;               // the key last pressed
    QPointer<QWindow> window_;  // the window it was pressed in
    // When it was let go, where it was taken so (the window system's time).
    quint64 released_at_ = ~quint64(0);
};

}  // namespace morvantis::ui
