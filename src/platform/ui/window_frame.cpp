#include "platform/ui/window_frame.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace morvantis::ui {

QWidget* window_frame(QWidget* window) {
    if (!window) return nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) return sub;
    return window;
}

bool close_window(QWidget* window) {
    QWidget* frame = window_frame(window);
    return frame ? frame->close() : true;
}

}  // namespace morvantis::ui
