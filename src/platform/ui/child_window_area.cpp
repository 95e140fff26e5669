#include "platform/ui/child_window_area.h"

#include "platform/ui/keyboard_rules.h"

namespace morvantis::ui {

bool ChildWindowArea::eventFilter(QObject* watched, QEvent* event) {
    if (KeyboardRules::takes_before_child_windows(watched, *event)) return false;
    return QMdiArea::eventFilter(watched, event);
}

}  // namespace morvantis::ui
