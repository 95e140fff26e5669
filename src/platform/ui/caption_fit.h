#pragma once
// The one rule for captions: a label or a text button is never narrower
// than its text needs on one line at its own font, so no caption is cut or
// wrapped. Captions are the labels (not pictures) and the push, radio and
// check buttons with a text, placed by hand (a layout sizes its own) under
// a window; the toolkit's own parts are left alone.
#include <QString>
#include <vector>

class QWidget;

namespace morvantis::ui {

// Every caption under `root` that its control cuts or wraps, as "name: text".
std::vector<QString> clipped_captions(const QWidget& root);

// Widens every such control to its text: a right-aligned
// label grows to the left, a centred one or a push button to both sides,
// the rest to the right. A label set to wrap is a notice and keeps its
// size.
void fit_captions(QWidget& root);

}  // namespace morvantis::ui
