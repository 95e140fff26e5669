#pragma once
// The keyboard across windows that come and go. Where no window manager
// hands the activation back (a bare X display), a window that closes leaves
// the program with no active window at all: the keys typed next, the menu's
// F-keys among them, go nowhere, though a field still shows the cursor.
// While an ActivationReturn lives, whenever the active window closes or
// hides and no other window has taken its place, the window that was active
// before it, if still shown, is made active again, and with it the control
// that had its focus: the field a pick list was opened from, the cell being
// edited. The programs keep one for their whole run (setup_application).
#include <QObject>
#include <QPointer>
#include <vector>

class QWidget;

namespace morvantis::ui {

class ActivationReturn final : public QObject {
public:
    explicit ActivationReturn(QObject* parent = nullptr);
    ~ActivationReturn() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hand_back(QPointer<QWidget> gone);

    // The windows in the order they were last active, the latest last.
    std::vector<QPointer<QWidget>> active_order_;
};

}  // namespace morvantis::ui
