#include "platform/ui/focus_return.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace morvantis::ui {

namespace focus_return {

// Menus, pop-up lists and tips come and go without being windows the
// operator works in.
bool passing(const QWidget& w) {
    const Qt::WindowType type = w.windowType();
    return type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen;
}

}  // namespace focus_return

ActivationReturn::ActivationReturn(QObject* parent) : QObject(parent) {
    if (qApp) qApp->installEventFilter(this);
}

ActivationReturn::~ActivationReturn() {
    if (qApp) qApp->removeEventFilter(this);
}

bool ActivationReturn::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::WindowActivate && type != QEvent::Hide) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !w->isWindow() || focus_return::passing(*w)) return false;
    if (type == QEvent::WindowActivate) {
        std::erase_if(active_order_, [w](const QPointer<QWidget>& p) { return !p || p == w; });
        active_order_.emplace_back(w);
    } else if (QApplication::activeWindow() == w || (!active_order_.empty() && active_order_.back() == w)) {
        // Once the events of the closing have run: a window manager, where
        // there is one, may have given the activation elsewhere by then.
        QTimer::singleShot(0, this, [this, gone = QPointer<QWidget>(w)] { hand_back(gone); });
    }
    return false;
}

void ActivationReturn::hand_back(QPointer<QWidget> gone) {
    QWidget* active = QApplication::activeWindow();
    if (active && active != gone && active->isVisible()) return;
    for (auto it = active_order_.rbegin(); it != active_order_.rend(); ++it) {
        QWidget* before = it->data();
        if (!before || before == gone || !before->isVisible() || before->isMinimized()) continue;
        before->raise();
        before->activateWindow();
        return;
    }
}

}  // namespace morvantis::ui
