/*
 * Builds the heading label; the parent given to it owns the result.
 */
#include "platform/ui/title_label.h"

#include <QLabel>

namespace morvantis::ui {

QLabel* make_title_label(QWidget* parent, const QString& text, int point_size, const QString& color) {
    auto* label = new QLabel(text, parent);
    label->setObjectName("lbtitle");
    QFont font = label->font();
    font.setPointSize(point_size);
    font.setBold(true);
    label->setFont(font);
    // The colour "#c00000" gives the sheet "color: #c00000; background: transparent;"; with an
    // empty colour no sheet is set at all.
    if (!color.isEmpty()) label->setStyleSheet("color: " + color + "; background: transparent;");
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace morvantis::ui
