/*
 * Measures hand-placed captions against the width of their controls: one walk over a root's
 * descendants lists the ones too narrow, the other widens them. Both take their target from
 * needed_size, where an empty size means leave the control alone. Only widths are compared. The
 * walks differ on wrapping labels, which the first can list and the second passes over.
 */
#include "platform/ui/caption_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>

namespace morvantis::ui {

namespace caption_fit {

// A widget counts as laid out only if its parent's layout lists it, so one set beside a layout, or
// without a parent, is placed by hand.
bool placed_by_hand(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    return !(parent && parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(w)) >= 0);
}

bool is_toolkit_part(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p->objectName().startsWith("qt_")) return true;
    return false;
}

// The size a caption's text needs in its control on one line, or an empty
// size for a control that is no caption.
QSize needed_size(const QWidget* w) {
    if (is_toolkit_part(w) || !placed_by_hand(w)) return {};
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().trimmed().isEmpty() || !label->pixmap().isNull()) return {};
        // With Qt::PlainText the tags are shown as characters and must count in the width;
        // otherwise such text is skipped as markup.
        if (Qt::mightBeRichText(label->text()) && label->textFormat() != Qt::PlainText) return {};
        if (!label->wordWrap()) return label->sizeHint();
        // The size hint of a wrapping label is that of folded text, so the one-line width is
        // measured from the font, plus the contents margins.
        const QMargins margins = label->contentsMargins();
        return QFontMetrics(label->font()).size(Qt::TextShowMnemonic, label->text()) +
               QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    }
    if (auto* button = qobject_cast<const QPushButton*>(w)) {
        if (button->text().trimmed().isEmpty()) return {};
        const QFontMetrics metrics(button->font());
        const QSize text = metrics.size(Qt::TextShowMnemonic, button->text());
        // The margin is halved in whole pixels before it is doubled. Text 60, margin 5 and frame 2
        // need 60 + 2 * (2 + 2) = 68; a 16 pixel icon makes it 88.
        int width = text.width() + 2 * (button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) / 2 +
                                        button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button));
        if (!button->icon().isNull()) width += button->iconSize().width() + 4;
        return {width, text.height()};
    }
    if (qobject_cast<const QRadioButton*>(w) || qobject_cast<const QCheckBox*>(w)) {
        auto* button = static_cast<const QAbstractButton*>(w);
        if (button->text().trimmed().isEmpty()) return {};
        return button->sizeHint();
    }
    return {};
}

Qt::Alignment horizontal_anchor(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        // In a right-to-left layout a plain AlignLeft means the right edge, so such a label must
        // grow to the left.
        const Qt::Alignment a = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        if (a & Qt::AlignRight) return Qt::AlignRight;
        if (a & Qt::AlignHCenter) return Qt::AlignHCenter;
        return Qt::AlignLeft;
    }
    if (qobject_cast<const QPushButton*>(w)) return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

QString describe(const QWidget* w) {
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return name + ": " + text;
}

}  // namespace caption_fit

std::vector<QString> clipped_captions(const QWidget& root) {
    std::vector<QString> clipped;
    for (const QWidget* w : root.findChildren<const QWidget*>()) {
        const QSize needed = caption_fit::needed_size(w);
        if (needed.isEmpty()) continue;
        if (w->width() < needed.width()) clipped.push_back(caption_fit::describe(w));
    }
    return clipped;
}

void fit_captions(QWidget& root) {
    for (QWidget* w : root.findChildren<QWidget*>()) {
        const QSize needed = caption_fit::needed_size(w);
        if (needed.isEmpty()) continue;
        // A label that wraps is a notice laid out to wrap, not a caption.
        if (auto* label = qobject_cast<QLabel*>(w); label && label->wordWrap()) continue;
        QRect place = w->geometry();
        const int wider = needed.width() - place.width();
        if (wider > 0) {
            switch (caption_fit::horizontal_anchor(w)) {
            // setLeft holds the right edge: left 100, width 50 and needed 80 give left 70, width
            // 80.
            case Qt::AlignRight: place.setLeft(place.left() - wider); break;
            case Qt::AlignHCenter:
                // setLeft alone also widens, so setWidth must come after it. With 31 pixels to
                // add, the left edge moves 15 and the right 16.
                place.setLeft(place.left() - wider / 2);
                place.setWidth(needed.width());
                break;
            default: place.setWidth(needed.width()); break;
            }
        }
        if (place != w->geometry()) w->setGeometry(place);
    }
}

}  // namespace morvantis::ui
