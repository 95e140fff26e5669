#pragma once
// The common background picture djback.jpg of the program folder, shown at
// its own size from the top-left corner of a window's client area, behind
// its controls; neither stretched nor tiled.
#include <string>

class QWidget;

namespace morvantis::ui {

inline constexpr const char* kBackgroundFileName = "djback.jpg";

// The picture's path: the program folder followed by "/djback.jpg".
std::string document_background_path();

// Gives the window the background. A missing or unreadable picture leaves
// the window without one and returns false; the window loads all the same.
bool set_document_background(QWidget& window);

}  // namespace morvantis::ui
