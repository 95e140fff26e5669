#pragma once
// The bold title label `lbtitle` that heads most windows.
#include <QString>

class QLabel;
class QWidget;

namespace morvantis::ui {

// A centred bold label named "lbtitle" of `point_size` points, in `color`
// (a style-sheet colour such as "#c00000") on a transparent background;
// an empty colour keeps the palette's text colour.
QLabel* make_title_label(QWidget* parent, const QString& text, int point_size, const QString& color = {});

}  // namespace morvantis::ui
