#pragma once
// The look shared by the server manager's borderless windows: a background
// panel filling the window and a red bold title.
#include <QDialog>
#include <QLabel>

namespace morvantis::servermanager {

// Makes the dialog borderless without a taskbar button and adds the title
// label `lbtitle`; returns the panel `frame1` that holds the controls.
QWidget* dress_manager_window(QDialog& dialog, const QString& title);

}  // namespace morvantis::servermanager
