#pragma once
// Keys as the operator's typing delivers them to a widget, and the events
// that follow them (queued commits, zero timers) run to their end.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace morvantis::testing {

inline void press_key(QWidget& widget, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &release);
}

inline void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

}  // namespace morvantis::testing
