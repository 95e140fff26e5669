#include "platform/ui/child_window_area.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include "platform/ui/keyboard_rules.h"

namespace morvantis::ui {

namespace child_window_area {

bool is_tab_focus(const QEvent& event) {
    if (event.type() != QEvent::FocusIn) return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
}

// Once the frame has passed the Tab on to its window's controls, it is told
// of a focus without a direction: the reason it keeps for its next
// activation, which then gives the focus back where it was.
void forget_tab_reason(QMdiSubWindow& frame) {
    QTimer::singleShot(0, &frame, [frame = QPointer<QMdiSubWindow>(&frame)] {
        if (!frame) return;
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        QApplication::sendEvent(frame, &plain);
    });
}

}  // namespace child_window_area

bool ChildWindowFrame::focusNextPrevChild(bool next) {
    // While the frame is hidden the focus stays: hidden, the frame is either
    // on its way back (a change of its maximised state) or closing, and then
    // the area gives the focus to the window that comes to the front.
    if (!isVisible()) return true;
    return QMdiSubWindow::focusNextPrevChild(next);
}

bool ChildWindowArea::eventFilter(QObject* watched, QEvent* event) {
    if (KeyboardRules::takes_before_child_windows(watched, *event)) return false;
    if (child_window_area::is_tab_focus(*event))
        if (auto* frame = qobject_cast<QMdiSubWindow*>(watched); frame && frame->mdiArea() == this)
            child_window_area::forget_tab_reason(*frame);
    return QMdiArea::eventFilter(watched, event);
}

}  // namespace morvantis::ui
