#include "forms/number_field_guard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "common/text.h"
#include "platform/ui/messages.h"
#include "rules/field_rules.h"

namespace morvantis::forms {

namespace number_field_guard {

class Guard final : public QObject {
public:
    Guard(QLineEdit& field, std::function<std::optional<std::string>()> number_caption)
        : QObject(&field), field_(&field), number_caption_(std::move(number_caption)) {
        field.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == field_ && event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                // Once the focus has arrived where it goes: the message box
                // then opens over a window that is done moving it.
                QTimer::singleShot(0, this, [this] { check(); });
        }
        return false;
    }

private:
    void check() {
        if (!field_ || !field_->isVisible() || !field_->isEnabled() || field_->isReadOnly()) return;
        // The focus left for a button whose work asks or tells something
        // first (存盘 checks every number field itself): its box is up by
        // now, and a second message would stand on top of it.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != field_->window()) return;
        const std::string text = trim(field_->text().toStdString());
        if (text.empty() || is_plain_number(text)) return;
        const std::optional<std::string> caption = number_caption_();
        if (!caption) return;
        ui::messages().info(trim(*caption) + rules::kNumberMessage);
        if (!field_) return;
        field_->setFocus(Qt::OtherFocusReason);
        field_->selectAll();
    }

    QPointer<QLineEdit> field_;
    std::function<std::optional<std::string>()> number_caption_;
};

}  // namespace number_field_guard

void guard_number_field(QLineEdit& field, std::function<std::optional<std::string>()> number_caption) {
    new number_field_guard::Guard(field, std::move(number_caption));
}

}  // namespace morvantis::forms
