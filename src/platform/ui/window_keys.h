#pragma once
// Esc and Enter of a window that is no dialog (a child window of the main
// window, a window of its own): Esc presses its escape button (放弃, 退出),
// as Esc closes a dialog or the print preview; Enter presses its default
// button (确定) where the focus is on a field or box that gives Enter no
// meaning of its own: not on a button (Enter presses the focused one), a
// list or table (Enter picks or moves there), or a box of several lines.
// The keyboard rules (keyboard_rules.h) press them.
#include <functional>

class QAbstractButton;
class QWidget;

namespace morvantis::ui {

void set_escape_button(QWidget& window, QAbstractButton& button);
void set_default_button(QWidget& window, QAbstractButton& button);
// Esc in a window whose way back is no button of its own (the exit window
// goes back through one of its options) runs `action`.
void set_escape_action(QWidget& window, std::function<void()> action);

// Esc (escape) or Enter (!escape) typed at `focus`: presses the button, or
// runs the action, that the window holding `focus` was given for the key.
// True when the key was taken: the window has one, and its button is shown
// and enabled. A key held down (`auto_repeat`) is taken and does nothing
// more.
bool press_window_key(QWidget& focus, bool escape, bool auto_repeat);

}  // namespace morvantis::ui
