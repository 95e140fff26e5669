/*
 * Turns a left press followed by a left release inside the label into one clicked() signal, with
 * armed_ carrying the press over to the release.
 */
#include "platform/ui/link_label.h"

#include <QMouseEvent>

namespace morvantis::ui {

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setStyleSheet("color: #000080; background: transparent;");
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    armed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // The release comes here even when the mouse has been dragged off the label.
    bool inside = rect().contains(event->position().toPoint());
    if (armed_ && inside && event->button() == Qt::LeftButton) emit clicked();
    armed_ = false;
    event->accept();
}

}  // namespace morvantis::ui
