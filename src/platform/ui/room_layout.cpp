#include "platform/ui/room_layout.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/caption_fit.h"
#include "platform/ui/centred_frame.h"

namespace morvantis::ui {

namespace room_layout {

constexpr const char* kDesignedSize = "roomDesignedSize";
constexpr const char* kDesignedPlace = "roomDesignedPlace";
constexpr const char* kFollowed = "roomFollowed";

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

// Whether `layout`, or a layout within it, places `w`.
bool placed_by(const QLayout& layout, const QWidget& w) {
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (item->widget() == &w) return true;
        if (item->layout() && placed_by(*item->layout(), w)) return true;
    }
    return false;
}

// Lays the direct children of `panel`, designed for `designed`, out over
// `size`; children that a layout of the panel places are its.
void lay_out(QWidget& panel, QSize designed, QSize size, StretchBand band) {
    if (designed.width() <= 0 || designed.height() <= 0) return;
    const double across = static_cast<double>(size.width()) / designed.width();
    const int extra = size.height() - designed.height();
    const QLayout* toolkit = panel.layout();
    for (QObject* object : panel.children()) {
        auto* w = qobject_cast<QWidget*>(object);
        if (!w || w->isWindow() || w->objectName().startsWith("qt_")) continue;
        if (toolkit && placed_by(*toolkit, *w)) continue;  // the panel's layout places it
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

// The band of a container that holds `inner`, one of its children: the
// rows the child was designed to cover (where it stands, until it is laid
// out for the first time).
StretchBand band_of(const QWidget& inner) {
    const QVariant kept = inner.property(kDesignedPlace);
    const QRect place = kept.isValid() ? kept.toRect() : inner.geometry();
    return {place.top(), place.top() + place.height()};
}

// The toolkit's own parts of a control (a tab widget's page stack).
bool toolkit_part(const QWidget& w) { return w.objectName().startsWith("qt_"); }

bool sized_by_toolkit(const QWidget& container) {
    const QWidget* parent = container.parentWidget();
    return parent && parent->layout() && placed_by(*parent->layout(), container);
}

// A container that the toolkit sizes (a tab page) grew by what the nearest
// container placed by hand above it grew by; its designed size is its size
// less that.
void lay_out_sized_container(QWidget& container, QWidget& inner) {
    QSize growth(0, 0);
    for (QWidget* above = container.parentWidget(); above; above = above->parentWidget()) {
        const QVariant place = above->property(kDesignedPlace);
        if (!place.isValid()) continue;
        growth = above->size() - place.toRect().size();
        break;
    }
    lay_out(container, container.size() - growth, container.size(), band_of(inner));
}

// Lays a container's controls out again whenever the toolkit resizes it.
class ContainerFollower final : public QObject {
public:
    ContainerFollower(QWidget& container, QWidget& inner) : QObject(&container), inner_(&inner) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && inner_) lay_out_sized_container(*static_cast<QWidget*>(watched), *inner_);
        return false;
    }

private:
    QPointer<QWidget> inner_;
};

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
    panel.resize(size);
    lay_out(panel, designed, size, band);
}

void fit_list_panel(QWidget& window, QWidget& panel, QWidget& list, QSize margins, int bottom_margin_twips) {
    using namespace room_layout;
    // The list and the containers that hold it, up to the panel's child.
    std::vector<QWidget*> chain;
    for (QWidget* w = &list; w && w != &panel; w = w->parentWidget()) chain.push_back(w);
    if (chain.empty() || chain.back()->parentWidget() != &panel) return;
    fit_panel_to_room(panel, window.size() - margins, band_of(*chain.back()));
    // Down the containers: each lays its controls out over its new size.
    for (std::size_t i = chain.size() - 1; i > 0; --i) {
        QWidget& container = *chain[i];
        QWidget& inner = *chain[i - 1];
        // The toolkit places the children of a container with a layout, and
        // its own parts.
        if (container.layout() || toolkit_part(container) || toolkit_part(inner)) continue;
        if (!sized_by_toolkit(container)) {
            lay_out(container, designed_place(&container).size(), container.size(), band_of(inner));
            continue;
        }
        if (!container.property(kFollowed).toBool()) {
            container.setProperty(kFollowed, true);
            container.installEventFilter(new ContainerFollower(container, inner));
        }
        lay_out_sized_container(container, inner);
    }
    fit_captions(panel);
    centre_frame(window, panel, bottom_margin_twips);
}

}  // namespace morvantis::ui
