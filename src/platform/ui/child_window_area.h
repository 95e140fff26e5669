#pragma once
// The area of the main window that holds its child windows. Its Ctrl+Tab
// goes to the next child window, as a desktop's does, except where the
// keyboard rules take the key first (keyboard_rules.h: Ctrl+Tab leaves a
// table): the area sees every key of the program before they do.
#include <QMdiArea>

namespace morvantis::ui {

class ChildWindowArea final : public QMdiArea {
public:
    using QMdiArea::QMdiArea;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace morvantis::ui
