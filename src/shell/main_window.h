#pragma once
// frmMain, the client's frame: the menus, the toolbar and the status bar
// around the child windows. Its menus are the catalogue of functions
// (menu_table.h): an entry runs the rights check with its right name and
// opens its window through the window catalogue; an entry whose window has
// no factory yet stays visible but disabled.
#include <QMainWindow>
#include <map>
#include <memory>
#include <string>

#include "shell/main_placement.h"

class QLabel;
class QMdiArea;
class QMenu;
class QSettings;
class QTimer;
class QToolBar;

namespace morvantis::session {
class WindowCatalog;
struct LoginContext;
}
namespace morvantis::shell {

struct MenuEntry;

inline constexpr const char* kMainTitle = "Morvantis Soft";
inline constexpr const char* kWelcomeText = "★欢迎使用Morvantis Soft 软件系统。";

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // `settings` keeps the window's position (nullptr: the user's settings).
    MainWindow(session::LoginContext& context, session::WindowCatalog& catalog, QSettings* settings = nullptr);
    ~MainWindow() override;

    // The load steps: the stored position and size, then the navigation window.
    void load();

    // The action of a menu entry by its name ("CCD", "mnuHelpAbout", ...).
    QAction* action(const std::string& entry_name) const;
    QAction* toolbar_action(const std::string& key) const;
    QMdiArea* mdi_area() const { return mdi_area_; }
    QToolBar* tool_bar() const { return tool_bar_; }
    QLabel* status_panel(int index) const;
    // The first panel says which data is open: the welcome on the account
    // set's own, the archive's file while an archive is open. The clock
    // calls it every second.
    void show_open_data();

    // A toolbar click by the button's key; an unknown key does nothing.
    void toolbar_clicked(const std::string& key);
    // The geometry the closing steps store, in twips.
    MainPlacement current_placement() const;

    // Tiles the child windows one above the other (horizontal) or side by side.
    void tile_child_windows(bool one_above_the_other);
    void arrange_icons();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build_menu(QMenu* menu, const std::vector<MenuEntry>& entries);
    void run_entry(const MenuEntry& entry, bool checked);
    void build_tool_bar();
    void build_status_bar();
    void refresh_window_list();
    void update_clock();

    session::LoginContext& context_;
    session::WindowCatalog& catalog_;
    std::unique_ptr<QSettings> own_settings_;
    QSettings* settings_;
    QMdiArea* mdi_area_ = nullptr;
    QToolBar* tool_bar_ = nullptr;
    QMenu* window_menu_ = nullptr;
    std::vector<QAction*> window_list_;
    QLabel* panels_[3] = {nullptr, nullptr, nullptr};
    QTimer* clock_ = nullptr;
    std::map<std::string, QAction*> actions_;
    std::map<std::string, QAction*> toolbar_actions_;
    bool placed_ = false;
};

// Starts the desktop's calculator; says so when none is installed.
void start_calculator();

// The icons of the program, drawn: a coloured tile with one character.
QIcon glyph_icon(const QString& glyph, const QColor& colour, int size = 32);

}  // namespace morvantis::shell
