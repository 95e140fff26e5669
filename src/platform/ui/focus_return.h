#pragma once
// The keyboard and the stacking across windows that come and go. Where no
// window manager hands the activation back (a bare X display), a window that
// closes leaves the program with no active window at all: the keys typed
// next, the menu's F-keys among them, go nowhere, though a field still shows
// the cursor. While an ActivationReturn lives, whenever the active window
// closes or hides and no other window has taken its place, the window that
// takes over is made active, and with it the control that had its focus
// (the field a pick list was opened from, the cell being edited): a modal
// window still shown (a message that followed a question), else the window
// shown or active last. The programs keep one for their whole run
// (setup_application).
//
// The same order names the window a message box or dialog opened now
// belongs in front of (opening_window), and bring_to_front never lifts a
// window over the modal window that has the operator's attention.
#include <QObject>
#include <QPointer>
#include <vector>

class QWidget;

namespace morvantis::ui {

class ActivationReturn final : public QObject {
public:
    explicit ActivationReturn(QObject* parent = nullptr);
    ~ActivationReturn() override;

    // The window shown or active last that is still shown (not minimised),
    // `except` left out; nullptr when there is none.
    QWidget* latest_window(const QWidget* except = nullptr) const;
    // The one the program keeps, nullptr when none lives.
    static ActivationReturn* installed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hand_back(QPointer<QWidget> gone);

    // The windows in the order they were last shown or active, the latest last.
    std::vector<QPointer<QWidget>> order_;
};

// The window the operator is working in, which a message box or a dialog
// opened now is to stand in front of: the modal window on top, else the
// active window, else the window shown or active last (just after a box
// closed, where no window manager has handed the activation back yet).
// nullptr when no window is shown.
QWidget* opening_window();

// Raises `window` and makes it the active window, unless a modal window
// (not `window` nor one of its own) is shown: that one then stays in front
// and has the activation.
void bring_to_front(QWidget* window);

}  // namespace morvantis::ui
