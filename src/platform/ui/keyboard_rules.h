#pragma once
// The keys that every window of the programs answers the same way, whatever
// control has the focus, kept in one place. The programs keep one for their
// whole run (setup_application); the tests' program does too.
// - Enter (the keypad's too) on a push button (or a tool bar's button) that
//   has the focus presses it, once, as Space does: in a window as in a dialog. The key goes no
//   further, so a dialog's default button is not pressed besides, and a key
//   held down presses nothing more.
// - F4, Alt+Down and Alt+Up on a drop-down list (a list box, a date box
//   with its calendar, a box given a list of its own by open_drop_down_with)
//   open it. They reach it before the menus' shortcuts (F4 is one) can take
//   them.
// - Tab on a table whose cells open no editor (a list) goes to the window's
//   next control, Shift+Tab to the one before it. A table whose cells are
//   typed in keeps Tab for moving from cell to cell; Ctrl+Tab and
//   Ctrl+Shift+Tab leave it, the text of an open cell taken as on any other
//   change of focus. Tab on its last cell (Shift+Tab on its first) leaves it
//   too, rather than going round to the table's other end.
// - Tab reaches a window's buttons in the order they stand on the screen
//   (button_tab_order.h), put so when the window is first shown.
// - A key that closed its window, held down, reaches no window below
//   (closed_window_keys.h).
#include <QObject>
#include <functional>

#include "platform/ui/closed_window_keys.h"

class QWidget;

namespace morvantis::ui {

class KeyboardRules final : public QObject {
public:
    // Watches the keys of the whole application.
    explicit KeyboardRules(QObject* parent = nullptr);
    ~KeyboardRules() override;

    // A key these rules take although the area of child windows would
    // otherwise take it for itself (child_window_area.h): Ctrl+Tab in a table.
    static bool takes_before_child_windows(QObject* watched, const QEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ClosedWindowKeys closed_window_keys_;
};

// A text box that stands in front of a list or a calendar of its own, of
// which only the button shows beside it (the voucher type over its list,
// the working date): the drop-down keys typed in the box run `open`.
void open_drop_down_with(QWidget& box, std::function<void()> open);

// Gives the focus to the next (or previous) control of `from`'s window in
// the Tab order that is outside `from`, shown, enabled and takes Tab. False
// when there is none.
bool focus_past(QWidget& from, bool forward);

}  // namespace morvantis::ui
