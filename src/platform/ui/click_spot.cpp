/*
 * A click counts when the left button is pressed on the spot and let go inside it; dragging off
 * before the release cancels it.
 */
#include "platform/ui/click_spot.h"

#include <QMouseEvent>

namespace morvantis::ui {

ClickSpot::ClickSpot(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void ClickSpot::mousePressEvent(QMouseEvent* event) {
    // Another button pressed meanwhile disarms the spot.
    armed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickSpot::mouseReleaseEvent(QMouseEvent* event) {
    const bool inside = rect().contains(event->position().toPoint());
    if (armed_ && event->button() == Qt::LeftButton && inside) Q_EMIT clicked();
    armed_ = false;
    event->accept();
}

}  // namespace morvantis::ui
