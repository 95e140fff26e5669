#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QToolBar>

#include "shell/shell_windows.h"
#include "shell/main_window.h"
#include "shell/menu_table.h"
#include "shell/navigation_window.h"
#include "session/window_catalog.h"
#include "shell_fixture.h"

using namespace morvantis;
using namespace morvantis::shell;
using morvantis::testing::ShellTest;

namespace {

// A statistics window as the query subsystem will build it: a title label on
// a top panel, and the table it was created for.
class FakeStatistics : public QWidget, public session::StatisticsWindow {
public:
    // The title test finds the label by its object name and computes the centred position from the
    // panel's width of 600, so both must stay in step with it.
    FakeStatistics() {
        setObjectName("tj");
        auto* panel = new QWidget(this);
        panel->setObjectName("frame1");
        panel->setGeometry(0, 0, 600, 60);
        auto* label = new QLabel(panel);
        label->setObjectName("lbtitle");
        ++created;
    }
    void prepare_statistics(const std::string& t) override { table = t; }
    std::string table;
    // Shared by all instances and so by all tests in the process; SetUp() sets it back to 0.
    static inline int created = 0;
};

// Holds what the main window borrows: it gets the catalogue by reference and the settings as a
// plain pointer, so both have to outlive it.
class MainWindowTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        log_in();
        // An ini file in the test's own program directory keeps the placement away from the user's
        // real settings and lets each test begin with none stored.
        settings = std::make_unique<QSettings>(QString::fromStdString(program.path() + "/settings.ini"),
                                               QSettings::IniFormat);
        catalog = std::make_unique<session::WindowCatalog>(context);
        register_shell_windows(*catalog);
        // Registering frmccd is what makes the CCD entry usable; JCD's window is left out, and the
        // menu test relies on that to see a disabled entry.
        catalog->add("frmccd", [](session::WindowCatalog&) {
            auto* w = new QWidget;
            w->setWindowTitle("出仓单");
            return w;
        });
        catalog->add("tj", [](session::WindowCatalog&) { return new FakeStatistics(); });
        FakeStatistics::created = 0;
    }
    void TearDown() override {
        window.reset();
        // Objects released with deleteLater() wait for an event loop, and none runs here.
        // Delivering the deferred deletes now destroys them while the catalogue and the context
        // still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        catalog.reset();
        ShellTest::TearDown();
    }
    // Builds the window on the first call and returns the same one until `window` is reset.
    // child_count() comes through here too, so it can also be the call that creates it.
    MainWindow& main_window() {
        if (!window) window = std::make_unique<MainWindow>(context, *catalog, settings.get());
        return *window;
    }
    int child_count() { return static_cast<int>(main_window().mdi_area()->subWindowList().size()); }

    std::unique_ptr<QSettings> settings;
    std::unique_ptr<session::WindowCatalog> catalog;
    std::unique_ptr<MainWindow> window;
};

TEST_P(MainWindowTest, MenusToolbarAndStatusBar) {
    MainWindow& w = main_window();
    EXPECT_EQ(w.windowTitle(), "Morvantis Soft");
    QStringList menus;
    for (QAction* a : w.menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus, (QStringList{"基本数据(&J)", "业务处理(&Y)", "财务管理(&X)", "查询统计(&Z)", "系统维护(&V)",
                                  "窗口(&W)"}));
    // Entries without a window yet are there but disabled; the others work.
    EXPECT_TRUE(w.action("CCD")->isEnabled());
    EXPECT_TRUE(w.action("CCD")->isVisible());
    EXPECT_FALSE(w.action("JCD")->isEnabled());
    EXPECT_TRUE(w.action("JCD")->isVisible());
    EXPECT_TRUE(w.action("XSTJ")->isEnabled());
    EXPECT_TRUE(w.action("mnuchangepassword")->isEnabled());
    EXPECT_TRUE(w.action("mnuHelpAbout")->isEnabled());
    EXPECT_EQ(w.action("SPDA")->shortcut(), QKeySequence("F2"));
    // The menu table spells this Shift+Ctrl+F12; QKeySequence compares the parsed keys, so the
    // order of the modifiers does not matter.
    EXPECT_EQ(w.action("QMZZ")->shortcut(), QKeySequence("Ctrl+Shift+F12"));
    EXPECT_TRUE(w.action("XX4")->isSeparator());
    EXPECT_TRUE(w.action("mnuViewToolbar")->isChecked());
    EXPECT_TRUE(w.action("mnuViewStatusBar")->isChecked());

    QStringList keys;
    for (QAction* a : w.tool_bar()->actions()) keys << a->toolTip();
    EXPECT_EQ(keys, (QStringList{"帐套管理", "常用摘要", "计算器", "导航图", "退出系统"}));
    EXPECT_EQ(w.status_panel(0)->text(), "★欢迎使用Morvantis Soft 软件系统。");
    EXPECT_FALSE(w.status_panel(1)->text().isEmpty());
    EXPECT_EQ(w.status_panel(2)->text().size(), 5);  // HH:mm

    w.action("mnuViewToolbar")->trigger();
    EXPECT_FALSE(w.action("mnuViewToolbar")->isChecked());
    // The main window is never shown in this test, so isVisible() would be false either way;
    // isHidden() asks for the toolbar's own state.
    EXPECT_TRUE(w.tool_bar()->isHidden());
}

TEST_P(MainWindowTest, LoadOpensTheNavigationWindowAtTheStoredPlace) {
    write_main_placement(*settings, {1000, 1000, 6500, 6500});
    MainWindow& w = main_window();
    w.load();
    // 1000 / 15 is 66.67 and rounds up to 67; 6500 / 15 is 433.33 and rounds down to 433.
    EXPECT_EQ(w.pos(), QPoint(67, 67));  // 1000 twips
    EXPECT_EQ(w.size(), QSize(433, 433));  // 6500 twips
    ASSERT_EQ(child_count(), 1);
    auto* navigation = qobject_cast<NavigationWindow*>(w.mdi_area()->subWindowList()[0]->widget());
    ASSERT_TRUE(navigation);
    EXPECT_EQ(navigation->windowTitle(), "导航菜单");
    // Page 0 is the page of the first menu, the basic data.
    EXPECT_EQ(navigation->shown_page(), 0);
    EXPECT_EQ(log_rows(), 0);  // opened without a rights check
}

TEST_P(MainWindowTest, EntryChecksTheRightAndOpensItsWindowOnce) {
    MainWindow& w = main_window();
    w.action("CCD")->trigger();
    w.action("CCD")->trigger();
    EXPECT_EQ(child_count(), 1);  // brought to the front, not created again
    auto rows = account().query("select nr from record").rows;
    // The second trigger creates no window but still passes the rights check, so it is logged as
    // well: two triggers, two rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].text(), "出仓单");

    // Entries without a right write nothing.
    w.action("mnuchangepassword")->trigger();
    // The password window joins the one CCD opened, while the log stays at the two rows from
    // before.
    EXPECT_EQ(child_count(), 2);
    EXPECT_EQ(log_rows(), 2);
}

TEST_P(MainWindowTest, RefusedEntryOpensNothing) {
    // Replaces the fixture's login with a user whose one grant here is for the warehouse data, not
    // the 出仓单 right CCD asks for. This comes before main_window(), so the window is built for this
    // user.
    log_in("李四");
    grant(account(), "李四", "", "x1", "仓库资料");
    MainWindow& w = main_window();
    w.action("CCD")->trigger();
    EXPECT_EQ(child_count(), 0);
    EXPECT_TRUE(messages->saw("对不起，你没有进入本功能的权限！"));
    EXPECT_EQ(log_rows(), 0);
}

TEST_P(MainWindowTest, StatisticsEntriesHandTheTableAndTitleTheOneWindow) {
    // The blanks around the name are deliberate: the title must carry it trimmed.
    context.company_name = " 华东商贸 ";
    MainWindow& w = main_window();
    w.action("JHTJ")->trigger();
    ASSERT_EQ(child_count(), 1);
    // FakeStatistics has no Q_OBJECT macro, so qobject_cast can't be used on it; the catalogue
    // entry for "tj" guarantees the type.
    auto* tj = static_cast<FakeStatistics*>(w.mdi_area()->subWindowList()[0]->widget());
    EXPECT_EQ(tj->table, "JCD2");  // told before the window was shown
    auto* title = tj->findChild<QLabel*>("lbtitle");
    EXPECT_EQ(title->text(), "华东商贸进货查询/统计");
    // Centred in the 600 wide panel: a label 200 wide would stand at x = 200.
    EXPECT_EQ(title->x(), (600 - title->width()) / 2);

    w.action("XSTJ")->trigger();
    // The second statistics entry reuses the open window and only hands it a new table and title,
    // so `tj` and `title` stay valid for the checks that follow.
    EXPECT_EQ(FakeStatistics::created, 1);
    EXPECT_EQ(tj->table, "CCD2");
    EXPECT_EQ(title->text(), "华东商贸销售查询/统计");
    // A name of blanks alone counts as none, and the title starts directly with the entry's own
    // text.
    context.company_name = "  ";
    w.action("KCTJ")->trigger();
    EXPECT_EQ(title->text(), "库存查询/统计");
    // One row for each of the three entries triggered, although only one window was ever created.
    EXPECT_EQ(log_rows(), 3);
}

TEST_P(MainWindowTest, ToolbarOpensWithoutRightsAndIgnoresUnknownKeys) {
    log_in("李四");
    grant(account(), "李四", "", "x1", "仓库资料");
    MainWindow& w = main_window();
    // This user has no right that covers the navigation window, yet the button opens it, once for
    // two clicks. The unknown key after it does nothing and shows no message.
    w.toolbar_clicked("导航图");
    w.toolbar_clicked("导航图");
    w.toolbar_clicked("不存在");
    EXPECT_EQ(child_count(), 1);
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_EQ(log_rows(), 0);
}

TEST_P(MainWindowTest, PlacementDefaultsRoundTripAndBadValues) {
    // Nothing has been written yet, so these are the defaults that reading falls back on.
    MainPlacement p = read_main_placement(*settings);
    EXPECT_EQ(p.left, 1000);
    EXPECT_EQ(p.top, 1000);
    EXPECT_EQ(p.width, 6500);
    EXPECT_EQ(p.height, 6500);

    write_main_placement(*settings, {150, 300, 9000, 7500.5});
    p = read_main_placement(*settings);
    EXPECT_EQ(p.left, 150);
    // Fractions of a twip survive the round trip through the ini file.
    EXPECT_EQ(p.height, 7500.5);
    // Applied as they are, however large.
    write_main_placement(*settings, {-15000, 300, 99000, 7500});
    EXPECT_EQ(read_main_placement(*settings).left, -15000);

    settings->setValue("Settings/MainTop", "abc");
    // Text that is no number gives the default of 1000, not the 300 stored just before.
    EXPECT_EQ(read_main_placement(*settings).top, 1000);

    // Closing stores the window's place; a minimised window stores nothing.
    MainWindow& w = main_window();
    w.setGeometry(30, 45, 600, 450);
    w.close();
    p = read_main_placement(*settings);
    // 30 pixels times 15 is 450 twips, and the width of 600 pixels becomes 9000.
    EXPECT_EQ(p.left, 450);
    EXPECT_EQ(p.width, 9000);
    w.setGeometry(60, 90, 300, 300);
    w.showMinimized();
    w.close();
    // Had the minimised window stored its place, the left edge would now be 60 * 15 = 900.
    EXPECT_EQ(read_main_placement(*settings).left, 450);
}

TEST_P(MainWindowTest, FirstStartOpensMaximisedAndAStoredPlacementWins) {
    // `stored` tells a real placement from the defaults, which look the same in the other fields;
    // load() has to maximise in the one case and not in the other.
    EXPECT_FALSE(read_main_placement(*settings).stored);
    MainWindow& first = main_window();
    first.load();
    first.show();
    EXPECT_TRUE(first.isMaximized());
    // As large as the screen also where no window manager maximises it.
    EXPECT_GE(first.frameGeometry().width(), first.screen()->availableGeometry().width());
    EXPECT_GE(first.frameGeometry().height(), first.screen()->availableGeometry().height());
    first.close();
    // Without the reset main_window() would hand back the first window, and its start-up would not
    // be tested again.
    window.reset();

    // Closed maximised, it stored its bounds: the next start takes them.
    write_main_placement(*settings, {150, 300, 9000, 7500});
    EXPECT_TRUE(read_main_placement(*settings).stored);
    MainWindow& next = main_window();
    next.load();
    next.show();
    EXPECT_FALSE(next.isMaximized());
    // 9000 twips / 15. The placement written above replaces whatever the first window stored on
    // closing, so this figure does not depend on the screen.
    EXPECT_EQ(next.width(), 600);
    next.hide();
}

TEST_P(MainWindowTest, WindowMenuTilesTheChildren) {
    MainWindow& w = main_window();
    // A fixed size on a shown window gives the MDI area real room to divide between the two
    // children.
    w.resize(800, 600);
    w.show();
    w.action("CCD")->trigger();
    w.action("mnuchangepassword")->trigger();
    ASSERT_EQ(child_count(), 2);
    // True puts the children one above the other, with equal widths and different tops; false puts
    // them side by side, with equal tops and different left edges. The checks hold whichever child
    // comes first.
    w.tile_child_windows(true);
    auto subs = w.mdi_area()->subWindowList();
    EXPECT_EQ(subs[0]->width(), subs[1]->width());
    EXPECT_NE(subs[0]->y(), subs[1]->y());
    w.tile_child_windows(false);
    EXPECT_EQ(subs[0]->y(), subs[1]->y());
    EXPECT_NE(subs[0]->x(), subs[1]->x());
    w.hide();
}

INSTANTIATE_TEST_SUITE_P(Engines, MainWindowTest, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
