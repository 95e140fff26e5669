/*
 * Turns a plain dialog into a borderless one: an outer layout without margins holds a single
 * framed panel, and the panel's own layout starts with the title. Callers add their controls to
 * that inner layout.
 */
#include "platform/ui/title_label.h"
#include "servermanager/windows/manager_window_style.h"

#include <QVBoxLayout>

namespace morvantis::servermanager {

QWidget* dress_manager_window(QDialog& dialog, const QString& title) {
    dialog.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* outer = new QVBoxLayout(&dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(&dialog);
    frame->setObjectName("frame1");
    frame->setFrameShape(QFrame::Box);
    // The #frame1 selector matches the object name set above and keeps the gradient and border off
    // the controls inside the panel.
    frame->setStyleSheet(
        "#frame1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #eef3fb, stop:1 #c9d8ee);"
        " border: 1px solid #6d87b3; }");
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(24, 16, 24, 16);
    auto* label = ui::make_title_label(frame, title, 15, "red");
    layout->addWidget(label);
    return frame;
}

}  // namespace morvantis::servermanager
