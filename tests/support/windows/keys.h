#pragma once
// Keys as the operator's typing delivers them to a widget, and the events
// that follow them (queued commits, zero timers) run to their end.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// Qt's own: what the window system does with a typed key first, offering it
// to the shortcuts (a menu entry's key) unless the widget with the focus
// claims it. True when a shortcut took it.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace morvantis::testing {

inline void press_key(QWidget& widget, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &release);
}

// A key typed on the keyboard with its modifiers: the shortcuts of the
// active window may take it before `widget` sees it.
inline void type_key(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (qt_sendShortcutOverrideEvent(&widget, 0, key, modifiers, QString(), false, 1)) return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(&widget, &release);
}

inline void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Shows `window` as the active window, the keys typed next going to it.
inline void show_active(QWidget& window) {
    window.show();
    window.activateWindow();
    settle();
}

}  // namespace morvantis::testing
