#pragma once
// Esc and Enter of a window that is no dialog (a child window of the main
// window, a window of its own): Esc presses its escape button (放弃, 退出),
// as Esc closes a dialog or the print preview; Enter presses its default
// button (确定) where the focus is on a field or box that gives Enter no
// meaning of its own: not on a button (Enter presses the focused one), a
// list or table (Enter picks or moves there), or a box of several lines.
// The keyboard rules (keyboard_rules.h) press them.
class QAbstractButton;
class QWidget;

namespace morvantis::ui {

void set_escape_button(QWidget& window, QAbstractButton& button);
void set_default_button(QWidget& window, QAbstractButton& button);

// The button Esc (escape) or Enter (!escape) presses in the window that
// holds `focus`, when that window was given one; nullptr otherwise.
QAbstractButton* window_key_button(const QWidget& focus, bool escape);

}  // namespace morvantis::ui
