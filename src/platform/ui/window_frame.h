#pragma once
// A window's frame: the MDI sub-window that holds a child window of the main
// window, or the window itself.
class QWidget;

namespace morvantis::ui {

QWidget* window_frame(QWidget* window);
// Closes the window through its frame, so a child window takes its frame along.
bool close_window(QWidget* window);
// Brings the window to the front and makes it the active child window,
// once the events now pending have run (so that a window closing meanwhile
// does not hand the activation elsewhere), if it is still shown then.
void activate_window_later(QWidget* window);

}  // namespace morvantis::ui
