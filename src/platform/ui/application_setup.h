#pragma once
class QApplication;

namespace morvantis::ui {

// What both programs set up first: what killed processes of theirs left
// behind cleared (own_temp_folder.h), names, the Chinese translations of Qt's
// standard dialogs (when installed), a font that has the CJK glyphs, the
// activation handed back when a window closes (focus_return.h) and the keys
// every window answers alike (keyboard_rules.h).
void setup_application(QApplication& app, const char* name);

}  // namespace morvantis::ui
