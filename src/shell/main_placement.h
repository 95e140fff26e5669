#pragma once
// The main window's position and size, kept in the per-user settings under
// the section "Settings" as MainLeft, MainTop, MainWidth and MainHeight, in
// twips, as decimal text.
class QSettings;

namespace morvantis::shell {

struct MainPlacement {
    double left = 1000;
    double top = 1000;
    double width = 6500;
    double height = 6500;
    // False on a first start, when none of the four values is stored: the
    // main window then opens maximised, so that nothing of it is clipped.
    bool stored = false;
};

// The stored values; a missing value, or one that is not a number, gives its
// default (1000, 1000, 6500, 6500). Stored values are not checked against
// the screen.
MainPlacement read_main_placement(QSettings& settings);
void write_main_placement(QSettings& settings, const MainPlacement& placement);

}  // namespace morvantis::shell
