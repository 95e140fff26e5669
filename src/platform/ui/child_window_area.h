#pragma once
// The area of the main window that holds its child windows. Its Ctrl+Tab
// goes to the next child window, as a desktop's does, except where the
// keyboard rules take the key first (keyboard_rules.h: Ctrl+Tab leaves a
// table): the area sees every key of the program before they do.
//
// A child window that comes back to the front (another child window closed
// or was left for it, a dialog over it closed) gives the focus back to the
// control that had it, the current cell of a table with it. Qt's child
// window frame keeps the reason it last took the focus for, and when that
// was Tab (Tab goes round a child window's controls through its frame) it
// moved the focus one control on at every later activation; the area
// forgets that reason once the Tab has been served.
#include <QMdiArea>

namespace morvantis::ui {

class ChildWindowArea final : public QMdiArea {
public:
    using QMdiArea::QMdiArea;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace morvantis::ui
