#include "platform/ui/room_layout.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace morvantis::ui {

namespace room_layout {

constexpr const char* kDesignedSize = "roomDesignedSize";
constexpr const char* kDesignedPlace = "roomDesignedPlace";

bool has_fixed_face(const QWidget* w) {
    if (w->property("pictureButton").toBool()) return true;
    if (auto* label = qobject_cast<const QLabel*>(w)) return !label->pixmap().isNull();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text().isEmpty() && !button->icon().isNull();
    return false;
}

QRect designed_place(QWidget* w) {
    QVariant kept = w->property(kDesignedPlace);
    if (!kept.isValid()) {
        w->setProperty(kDesignedPlace, w->geometry());
        return w->geometry();
    }
    return kept.toRect();
}

int scaled(int value, double factor) { return static_cast<int>(std::lround(value * factor)); }

}  // namespace room_layout

void fit_panel_to_room(QWidget& panel, QSize room, StretchBand band) {
    using namespace room_layout;
    QVariant kept = panel.property(kDesignedSize);
    if (!kept.isValid()) {
        panel.setProperty(kDesignedSize, panel.size());
        kept = panel.size();
    }
    const QSize designed = kept.toSize();
    if (designed.width() <= 0 || designed.height() <= 0) return;
    const QSize size(std::max(designed.width(), room.width()), std::max(designed.height(), room.height()));
    const double across = static_cast<double>(size.width()) / designed.width();
    const int extra = size.height() - designed.height();
    panel.resize(size);

    for (QObject* object : panel.children()) {
        auto* w = qobject_cast<QWidget*>(object);
        if (!w || w->isWindow() || w->objectName().startsWith("qt_")) continue;
        const QRect place = designed_place(w);
        const int left = scaled(place.left(), across);
        const int width = has_fixed_face(w) ? place.width() : scaled(place.left() + place.width(), across) - left;
        int top = place.top();
        int height = place.height();
        if (place.top() >= band.bottom) top += extra;
        else if (place.top() <= band.top && place.top() + place.height() >= band.bottom) height += extra;
        w->setGeometry(left, top, width, height);
    }
}

}  // namespace morvantis::ui
