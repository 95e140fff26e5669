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
#include <QMdiSubWindow>

namespace morvantis::ui {

// The frame of a child window in the area. Qt's frame hides itself for a
// moment whenever its window leaves the maximised state, which happens
// every time another child window is opened or brought forward while the
// windows are maximised; and a control hidden with the focus passes it on
// to the next control, as Tab does, which the window then keeps as its own.
// The window came back to the front with the focus one control further at
// every switch (查询 on to 打印, 入帐 on to 反入帐), and a habitual Enter
// pressed the wrong button. This frame keeps the focus where it was while
// it is hidden: the control that had it has it again once the frame shows.
class ChildWindowFrame : public QMdiSubWindow {
public:
    using QMdiSubWindow::QMdiSubWindow;

protected:
    bool focusNextPrevChild(bool next) override;
};

class ChildWindowArea final : public QMdiArea {
public:
    using QMdiArea::QMdiArea;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace morvantis::ui
