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

bool shown(const QWidget* w) { return w && w->isVisible() && !w->isMinimized(); }

ActivationReturn* the_installed = nullptr;

// The modal window on top, while it is shown.
QWidget* shown_modal(const QWidget* except) {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != except && shown(modal) ? modal : nullptr;
}

}  // namespace focus_return

ActivationReturn::ActivationReturn(QObject* parent) : QObject(parent) {
    if (qApp) qApp->installEventFilter(this);
    if (!focus_return::the_installed) focus_return::the_installed = this;
}

ActivationReturn::~ActivationReturn() {
    if (qApp) qApp->removeEventFilter(this);
    if (focus_return::the_installed == this) focus_return::the_installed = nullptr;
}

ActivationReturn* ActivationReturn::installed() { return focus_return::the_installed; }

QWidget* ActivationReturn::latest_window(const QWidget* except) const {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        QWidget* w = it->data();
        if (w && w != except && focus_return::shown(w)) return w;
    }
    return nullptr;
}

bool ActivationReturn::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::WindowActivate && type != QEvent::Show && type != QEvent::Hide) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !w->isWindow() || focus_return::passing(*w)) return false;
    if (type == QEvent::WindowActivate || type == QEvent::Show) {
        std::erase_if(order_, [w](const QPointer<QWidget>& p) { return !p || p == w; });
        order_.emplace_back(w);
    } else if (QApplication::activeWindow() == w || (!order_.empty() && order_.back() == w)) {
        // Once the events of the closing have run: a window manager, where
        // there is one, may have given the activation elsewhere by then.
        QTimer::singleShot(0, this, [this, gone = QPointer<QWidget>(w)] { hand_back(gone); });
    }
    return false;
}

void ActivationReturn::hand_back(QPointer<QWidget> gone) {
    QWidget* active = QApplication::activeWindow();
    if (active && active != gone && active->isVisible()) return;
    QWidget* next = focus_return::shown_modal(gone);
    if (!next) next = latest_window(gone);
    if (!next) return;
    next->raise();
    next->activateWindow();
}

QWidget* opening_window() {
    if (QWidget* modal = focus_return::shown_modal(nullptr)) return modal;
    QWidget* active = QApplication::activeWindow();
    if (focus_return::shown(active) && !focus_return::passing(*active)) return active;
    if (QWidget* focus = QApplication::focusWidget(); focus && focus_return::shown(focus->window()))
        return focus->window();
    if (ActivationReturn* order = ActivationReturn::installed()) return order->latest_window();
    return nullptr;
}

void bring_to_front(QWidget* window) {
    if (!window) return;
    QWidget* target = window->window();
    if (QWidget* modal = focus_return::shown_modal(nullptr); modal && modal != target) {
        // A modal window stands over every other window of the program until
        // it closes; one opened from `window` itself is in front already.
        target = modal;
    }
    target->raise();
    target->activateWindow();
}

}  // namespace morvantis::ui
