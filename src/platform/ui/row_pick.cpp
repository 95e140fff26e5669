/*
 * Joins two ways of picking a row, a double-click signal and an event filter for Enter, to one
 * callback, both guarded by the window action handler.
 */
#include "platform/ui/row_pick.h"

#include <QAbstractItemView>
#include <QKeyEvent>

#include "platform/ui/window_action.h"

namespace morvantis::ui {

namespace {

// Enter on the view's current row, unless it comes from the row's editor.
class EnterPicks final : public QObject {
public:
    EnterPicks(QAbstractItemView& view, std::function<void(const QModelIndex&)> pick)
        : QObject(&view), view_(view), pick_(std::move(pick)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        const QModelIndex current = view_.currentIndex();
        // Returning false leaves the key to the view's normal handling.
        if (view_.indexWidget(current)) return false;  // an editor's Enter, passed up
        if (current.isValid()) run_window_action([&] { pick_(current); });
        // Enter is consumed even with no current row, so the view does not handle it as well.
        return true;
    }

private:
    QAbstractItemView& view_;
    std::function<void(const QModelIndex&)> pick_;
};

}  // namespace

void pick_rows(QAbstractItemView& view, std::function<void(const QModelIndex&)> pick) {
    // Captures a copy, because the original is moved into the filter below.
    QObject::connect(&view, &QAbstractItemView::doubleClicked, &view, window_action([pick](const QModelIndex& index) {
                         if (index.isValid()) pick(index);
                     }));
    // The view is the filter's parent and deletes it, so the filter's reference to the view stays
    // valid.
    view.installEventFilter(new EnterPicks(view, std::move(pick)));
}

}  // namespace morvantis::ui
