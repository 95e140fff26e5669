#pragma once
// The program's catalogue of functions as data: the six menus of the main
// window, its toolbar and the spots of the two navigation windows. Each
// entry names the right that the rights check is asked for (empty: the entry
// acts without a check) and the window it opens, by the window's name.
#include <string>
#include <vector>

#include "session/window_catalog.h"

namespace morvantis::shell {

enum class EntryKind {
    Window,           // rights check, then open `window`
    Statistics,       // rights check, then the statistics window `tj` for `table`
    Separator,
    Submenu,          // `children`
    ToggleToolbar,
    ToggleStatusBar,
    Cascade,
    TileHorizontal,   // one above the other
    TileVertical,     // side by side
    ArrangeIcons,
};

struct MenuEntry {
    std::string name;      // the entry's control name
    std::string caption;   // with "&" before the access key
    std::string shortcut;  // key sequence text, empty for none
    std::string right;     // empty: no rights check
    std::string window;    // the window it opens
    std::string table;     // statistics entries: the table handed to `tj`
    bool modal = false;
    EntryKind kind = EntryKind::Window;
    std::vector<MenuEntry> children;  // a submenu's entries
};

struct MenuDef {
    std::string name;
    std::string caption;
    std::vector<MenuEntry> entries;
};

// The six menus in order: 基本数据, 业务处理, 财务管理, 查询统计, 系统维护, 窗口.
const std::vector<MenuDef>& main_menus();

// The statistics window that the statistics entries and spots open.
using session::kStatisticsWindow;

struct ToolbarButton {
    std::string key;     // also the tooltip
    std::string window;  // empty for the calculator
};
// The five toolbar buttons in order; none asks for a right.
const std::vector<ToolbarButton>& toolbar_buttons();

// A place on a navigation window, in twips relative to its container.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

enum class SpotKind { Window, Statistics, CloseNavigation };

struct NavigationSpot {
    std::string name;   // the spot's control name
    int page = -1;      // frmmenu: the page 0..4 that holds it; -1 outside the pages
    std::string item;   // the caption drawn under it
    std::string right;  // empty: no rights check and no usage-log row
    std::string window;
    std::string table;  // statistics spots
    bool modal = false;
    SpotKind kind = SpotKind::Window;
    TwipsRect rect;
};

// The section buttons of frmmenu, top to bottom, and their spots l1(0)..l1(4).
struct NavigationSection {
    std::string caption;
    TwipsRect rect;
};
const std::vector<NavigationSection>& navigation_sections();

// The function spots of frmmenu's five pages and the two spots outside them.
const std::vector<NavigationSpot>& navigation_spots();
// The nine spots of the ledger navigation window frmcwgl.
const std::vector<NavigationSpot>& ledger_spots();

// Every right name the menus and both navigation windows pass to the check.
std::vector<std::string> menu_right_names();

}  // namespace morvantis::shell
