#include "forms/field_leave.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/ui/window_action.h"

namespace morvantis::forms {

namespace field_leave {

class Watch final : public QObject {
public:
    Watch(QLineEdit& field, std::function<void()> leave) : QObject(&field), field_(field), leave_(std::move(leave)) {
        field.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &field_) return false;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Enter's own lookup runs on what was typed.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) field_.setModified(false);
        } else if (event->type() == QEvent::FocusOut && field_.isModified()) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                field_.setModified(false);
                // Before the click that left the field reaches its button: a
                // save clicked stores the fields as the lookup filled them.
                ui::run_window_action(leave_);
            }
        }
        return false;
    }

private:
    QLineEdit& field_;
    std::function<void()> leave_;
};

}  // namespace field_leave

void on_leaving_typed_field(QLineEdit& field, std::function<void()> leave) {
    new field_leave::Watch(field, std::move(leave));
}

}  // namespace morvantis::forms
