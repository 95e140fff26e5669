/*
 * Finds the widget that really carries a window, its MDI sub-window if it has one, and closes or
 * activates that.
 */
#include "platform/ui/window_frame.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/ui/focus_return.h"

namespace morvantis::ui {

QWidget* window_frame(QWidget* window) {
    if (!window) return nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) return sub;
    return window;
}

bool close_window(QWidget* window) {
    QWidget* frame = window_frame(window);
    // A null window counts as closed; otherwise false means the close was refused.
    return frame ? frame->close() : true;
}

void activate_window_later(QWidget* window) {
    if (!window) return;
    QPointer<QWidget> target(window);
    // A zero timer fires once control returns to the event loop. With the window as context, the
    // call is dropped if the window is destroyed first.
    QTimer::singleShot(0, window, [target] {
        // A window closed meanwhile is not brought back.
        if (!target || !target->isVisible()) return;
        QWidget* frame = window_frame(target);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        frame->raise();
        bring_to_front(frame);
    });
}

}  // namespace morvantis::ui
