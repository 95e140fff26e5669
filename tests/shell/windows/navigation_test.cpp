/*
 * Drives the navigation window and the ledger window through the window catalogue inside an MDI
 * area, emitting the spots' signals directly instead of sending mouse events. The fixture joins a
 * logged-in context, the area and the catalogue, and the tests then judge a click by what it
 * leaves behind: the page shown, the area's subwindows, the collected messages and the row count
 * of the record table. Where a window is expected to be gone, posted deletes have to be carried
 * out before the check.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

#include "platform/ui/click_spot.h"
#include "shell/shell_windows.h"
#include "shell/ledger_navigation_window.h"
#include "shell/menu_table.h"
#include "shell/navigation_window.h"
#include "session/window_catalog.h"
#include "shell_fixture.h"

using namespace morvantis;
using namespace morvantis::shell;
using morvantis::testing::ShellTest;

namespace {

class NavigationTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        log_in();
        area = std::make_unique<QMdiArea>();
        area->resize(1000, 700);
        area->show();
        catalog = std::make_unique<session::WindowCatalog>(context);
        catalog->set_mdi_area(area.get());
        register_shell_windows(*catalog);
        // Plain widgets under these names let a spot's click open something countable without
        // building a full window. The lambda copies only the pointer, which stays valid because it
        // points to a string literal.
        for (const char* name : {"frmbmda", "frmhistory", "frmztgl"})
            catalog->add(name, [name](session::WindowCatalog&) {
                auto* w = new QWidget;
                w->setObjectName(name);
                return w;
            });
    }
    void TearDown() override {
        // The area goes first and takes its subwindows with it as their parent. Deletes still
        // posted are then carried out while the catalogue and the login context exist, and the
        // connections go last, in the base class.
        area.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        catalog.reset();
        ShellTest::TearDown();
    }
    // The cast is unchecked, so it relies on what is registered under this name; a null result
    // stays null for the caller to assert on.
    NavigationWindow* navigation() { return static_cast<NavigationWindow*>(catalog->open("frmmenu")); }
    // Asks the registry instead of calling open, so that the check does not itself create the
    // window it looks for.
    QWidget* open_child(const std::string& name) { return catalog->registry().find(name); }

    std::unique_ptr<QMdiArea> area;
    std::unique_ptr<session::WindowCatalog> catalog;
};

TEST_P(NavigationTest, SectionsShowExactlyTheirPage) {
    NavigationWindow* nav = navigation();
    ASSERT_TRUE(nav);
    EXPECT_TRUE(area->subWindowList()[0]->isMaximized());
    EXPECT_EQ(nav->shown_page(), 0);
    // The repeated 3 presses the section already shown; the rest go back, forward and home to 0.
    // After each press exactly one of the five pages may be unhidden. isHidden reads the page's
    // own flag, so the result does not depend on whether its parents are visible.
    for (int i : {3, 3, 1, 4, 0}) {
        Q_EMIT nav->section_spot(i)->clicked();
        for (int k = 0; k < 5; ++k) EXPECT_EQ(nav->page(k)->isHidden(), k != i);
    }
    // Only the first page's spots name their function.
    EXPECT_EQ(nav->spot("Label1")->toolTip(), "部门资料");
    EXPECT_TRUE(nav->spot("Label9")->toolTip().isEmpty());
    // The toolbar's second press only brings it to the front, on the page it shows.
    Q_EMIT nav->section_spot(2)->clicked();
    EXPECT_EQ(navigation(), nav);
    EXPECT_EQ(nav->shown_page(), 2);
}

TEST_P(NavigationTest, SpotsCheckTheirRightOnEveryClick) {
    NavigationWindow* nav = navigation();
    Q_EMIT nav->spot("Label1")->clicked();
    Q_EMIT nav->spot("Label1")->clicked();
    EXPECT_TRUE(open_child("frmbmda"));
    // The navigation window and one frmbmda: the second click reused the open window, yet it was
    // logged again, hence two rows below.
    EXPECT_EQ(area->subWindowList().size(), 2);
    EXPECT_EQ(log_rows(), 2);
    // A spot whose window does not exist yet does nothing, not even the check.
    Q_EMIT nav->spot("Label9")->clicked();
    EXPECT_EQ(log_rows(), 2);
    EXPECT_TRUE(messages->shown.empty());
}

TEST_P(NavigationTest, RightsAreCheckedWhereTheMenusDoNot) {
    log_in("李四");
    // One right, for something other than the spots tried below, so the refusals come from the
    // missing right and not from an operator without any rows.
    grant(account(), "李四", "", "x1", "仓库资料");
    NavigationWindow* nav = navigation();
    for (const char* spot : {"Label36", "Label40", "Label1"}) {  // 更改口令, 帐套管理, 部门资料
        // Without this, the message of an earlier spot would satisfy the check for a later one.
        messages->clear();
        Q_EMIT nav->spot(spot)->clicked();
        EXPECT_TRUE(messages->saw("对不起，你没有进入本功能的权限！")) << spot;
    }
    EXPECT_EQ(area->subWindowList().size(), 1);
    // The archive history opens for everyone, without a log row.
    Q_EMIT nav->spot("Label48")->clicked();
    EXPECT_TRUE(open_child("frmhistory"));
    // Zero also shows that the three refused clicks left no row.
    EXPECT_EQ(log_rows(), 0);
}

// The spots outside the pages are no blank places: each is drawn, with its
// caption, where it is clicked.
TEST_P(NavigationTest, TheSpotsOutsideThePagesAreDrawnWhereTheyAreClicked) {
    NavigationWindow* nav = navigation();
    QWidget* frame = nav->findChild<QWidget*>("Frame1");
    ASSERT_TRUE(frame);
    const QImage picture = frame->grab().toImage();
    for (const NavigationSpot& def : navigation_spots()) {
        if (def.page >= 0) continue;
        SCOPED_TRACE(def.name);
        const QRect spot = nav->spot(def.name)->geometry();
        int drawn = 0;
        // QRect's bottom and right are the last pixels inside it, hence the inclusive bounds. Grey
        // 128 counts as bare background: a spot of 100 by 20 needs more than 1000 pixels of
        // another colour.
        for (int y = spot.top(); y <= spot.bottom(); ++y)
            for (int x = spot.left(); x <= spot.right(); ++x)
                if (picture.pixelColor(x, y) != QColor(128, 128, 128)) ++drawn;
        EXPECT_GT(drawn, spot.width() * spot.height() / 2);
    }
}

TEST_P(NavigationTest, CloseSpotAndLedgerWindow) {
    NavigationWindow* nav = navigation();
    Q_EMIT nav->spot("Label29")->clicked();  // 财务总帐
    auto* ledger = static_cast<LedgerNavigationWindow*>(open_child("frmcwgl"));
    ASSERT_TRUE(ledger);
    EXPECT_EQ(ledger->windowTitle(), "财务管理");
    EXPECT_EQ(log_rows(), 1);
    EXPECT_TRUE(ledger->frame1->isVisible());  // shown by its first resize
    EXPECT_EQ(ledger->lbtitle->text(), "财务总帐");
    // Centred after every resize.
    QWidget* frame = ledger->parentWidget();
    // A maximised subwindow would not keep a size of its own, so it is restored before the resize.
    frame->showNormal();
    frame->resize(900, 640);
    QCoreApplication::processEvents();
    // With a frame1 600 wide in a 900 wide subwindow this gives (900 - 600 - 3) / 2 = 148, the
    // half pixel dropped; the tolerance of 1 absorbs such rounding.
    const int left = (frame->width() - ledger->frame1->width() - 3) / 2;
    EXPECT_NEAR(ledger->frame1->x(), left, 1);
    EXPECT_NEAR(ledger->lbtitle->x(), (ledger->frame1->width() - ledger->lbtitle->width()) / 2, 1);

    QPointer<QWidget> guard(ledger);
    ledger->uc_exit1->click();
    // processEvents alone leaves deferred deletes pending when no event loop is running, so they
    // are sent explicitly. The QPointer turns null only once the widget is really destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_FALSE(guard);

    QPointer<QWidget> nav_guard(nav);
    Q_EMIT nav->spot("Label27")->clicked();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_FALSE(nav_guard);
    EXPECT_TRUE(area->subWindowList().isEmpty());
    // Opened again, it starts on the first page.
    EXPECT_EQ(navigation()->shown_page(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, NavigationTest, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
