#pragma once
// What the two condition windows, the query window `cx` and the statistics
// window `tj`, share of their look: the window, its frame centred in it, a
// panel on the frame under a red heading, and OK and cancel at its foot.
#include <QString>
#include <functional>

class QFrame;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace morvantis::ui {
class PictureButton;
}

namespace morvantis::queries {

struct ConditionWindowFrame {
    QVBoxLayout* panel;  // on the frame, top to bottom
    QLabel* title;       // the heading, the panel's first line
};

// Names `window` and gives it its caption, deletes it on close, gives it the
// documents' background and centres `frame` (named "frame1") in it; the
// frame's panel starts with `heading`.
ConditionWindowFrame lay_out_condition_window(QWidget& window, QFrame& frame, const char* name, const QString& caption,
                                              const QString& heading);

struct ConditionButtons {
    ui::PictureButton* yes;     // uc_yes1: runs the window's work
    ui::PictureButton* cancel;  // uc_cancel1: closes the window
};
// The two buttons at the panel's foot, to the right.
ConditionButtons add_condition_buttons(QWidget& window, QFrame& frame, QVBoxLayout& panel, std::function<void()> run);

}  // namespace morvantis::queries
