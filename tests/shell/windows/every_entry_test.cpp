// Every menu entry, toolbar button and navigation spot that names a window
// opens it, through the shell's own dispatch, for the operator who holds
// every right: no failure at opening, no window left blocking.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QSettings>
#include <QTimer>
#include <functional>
#include <set>

#include "orvexa/program_windows.h"
#include "platform/ui/click_spot.h"
#include "session/window_catalog.h"
#include "shell/ledger_navigation_window.h"
#include "shell/main_window.h"
#include "shell/menu_table.h"
#include "shell/navigation_window.h"
#include "shell_fixture.h"

namespace morvantis::testing {
namespace {

using namespace morvantis::shell;

// Windows whose issues are not in yet; each issue removes its names when
// its windows are registered.
const std::set<std::string> kEveryEntryNotYetBuilt = {};

class EveryEntryTest : public ShellTest {
protected:
    void SetUp() override {
        // The base fixture must come first: log_in(), the settings path and the connections below
        // use what it sets up.
        ShellTest::SetUp();
        log_in();
        context.main_connection_string = context.connection_string_for(main_name);
        context.main_connection = test_server->connect(main_name);
        settings = std::make_unique<QSettings>(QString::fromStdString(program.path() + "/settings.ini"),
                                               QSettings::IniFormat);
        catalog = std::make_unique<session::WindowCatalog>(context);
        // The catalogue is filled before the main window is built on it, and the closer starts
        // last, once there is something to watch.
        orvexa::register_program_windows(*catalog);
        main_window = std::make_unique<MainWindow>(context, *catalog, settings.get());
        // A modal window that opens is recorded and closed at once, so nothing blocks.
        connect_closer();
    }
    void TearDown() override {
        // Taken down in reverse: the timer stops, the windows close, and the main window goes
        // before the catalogue it was built on.
        closer.stop();
        close_all();
        main_window.reset();
        // Deletions asked for with deleteLater wait for an event loop that no longer runs here, so
        // they are delivered by hand while the catalogue still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        catalog.reset();
        ShellTest::TearDown();
    }
    void connect_closer() {
        // An interval of 0 fires whenever the event loop has handled its pending events. That
        // includes the nested loop of a dialog's exec(), which is how a dispatch that would block
        // gets to return.
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                // Catches a visible modal window that Qt does not report as the active one; if
                // there are several, the last found is taken and the next tick sees the rest.
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible() && w->isModal()) modal = w;
            }
            if (!modal) return;
            // The name is noted before closing, since closing may delete the window.
            modal_seen.insert(modal->objectName().toStdString());
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
            else modal->close();
        });
        closer.start();
    }
    void close_all() {
        catalog->registry().close_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Runs `dispatch` and checks that `window` opened without a failure.
    void expect_opens(const std::string& what, const std::string& window, const std::function<void()>& dispatch) {
        // Entries without a window are neither tried nor counted in checked.
        if (window.empty() || kEveryEntryNotYetBuilt.count(window)) return;
        SCOPED_TRACE(what + " -> " + window);
        ++checked;
        messages->clear();
        // Emptied for each entry, or a modal window seen for an earlier one would count as this
        // one opening.
        modal_seen.clear();
        ASSERT_TRUE(catalog->has(window)) << "no window registered";
        dispatch();
        // Lets the closer's timer run for a modal window that was shown without blocking the
        // dispatch.
        QCoreApplication::processEvents();
        // A modal window is already closed by now and is known only from modal_seen, where its
        // object name must equal the catalogue name; others are still in the registry.
        EXPECT_TRUE(catalog->registry().find(window) || modal_seen.count(window)) << "not opened";
        for (auto& text : messages->texts()) {
            EXPECT_EQ(text.find("打开失败"), std::string::npos) << text;
            EXPECT_EQ(text.rfind("权限检查失败", 0), std::string::npos) << text;
            EXPECT_NE(text, "对不起，你没有进入本功能的权限！");
        }
    }
    void check_entries(const std::vector<MenuEntry>& entries) {
        for (const MenuEntry& entry : entries) {
            // A submenu is walked recursively and then skipped by the next line, as it opens
            // nothing itself.
            if (entry.kind == EntryKind::Submenu) check_entries(entry.children);
            if (entry.kind != EntryKind::Window && entry.kind != EntryKind::Statistics) continue;
            QAction* action = main_window->action(entry.name);
            ASSERT_TRUE(action) << entry.name;
            expect_opens("menu " + entry.name, entry.window, [action] { action->trigger(); });
            // Without this, a second entry naming the same window would find it still open and
            // pass even if its own dispatch did nothing.
            close_all();
        }
    }

    std::unique_ptr<QSettings> settings;
    std::unique_ptr<session::WindowCatalog> catalog;
    std::unique_ptr<MainWindow> main_window;
    QTimer closer;
    std::set<std::string> modal_seen;
    int checked = 0;
};

TEST_P(EveryEntryTest, EveryMenuEntryToolbarButtonAndSpotOpensItsWindow) {
    for (const MenuDef& menu : main_menus()) check_entries(menu.entries);
    for (const ToolbarButton& button : toolbar_buttons()) {
        expect_opens("toolbar " + button.key, button.window, [&] { main_window->toolbar_clicked(button.key); });
        close_all();
    }
    for (const NavigationSpot& spot : navigation_spots()) {
        if (spot.kind == SpotKind::CloseNavigation) continue;
        expect_opens("spot " + spot.name, spot.window, [&] {
            // Opened inside the dispatch because close_all() after the previous spot has closed
            // the navigation window too.
            auto* navigation = static_cast<NavigationWindow*>(catalog->open("frmmenu"));
            // A failed assertion leaves only this lambda; expect_opens then goes on and checks for
            // the window.
            ASSERT_TRUE(navigation);
            // The signal is emitted directly, so the spot's place and visibility play no part.
            Q_EMIT navigation->spot(spot.name)->clicked();
        });
        close_all();
    }
    for (const NavigationSpot& spot : ledger_spots()) {
        if (spot.kind == SpotKind::CloseNavigation) continue;
        expect_opens("ledger spot " + spot.name, spot.window, [&] {
            auto* ledger = static_cast<LedgerNavigationWindow*>(catalog->open("frmcwgl"));
            ASSERT_TRUE(ledger);
            Q_EMIT ledger->spot(spot.name)->clicked();
        });
        close_all();
    }
    // Keeps the test from passing on empty tables or on entries that were all skipped.
    EXPECT_GT(checked, 100);
}

INSTANTIATE_TEST_SUITE_P(Engines, EveryEntryTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
