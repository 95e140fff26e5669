// The catalogue brings a window's opener forward when the window closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/ui/window_frame.h"
#include "session/login_context.h"
#include "session/window_catalog.h"
#include "support/windows/keys.h"

namespace morvantis::testing {
namespace {

class WindowCatalogOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame.setCentralWidget(area);
        frame.resize(900, 600);
        frame.show();
        catalog.set_mdi_area(area);
        for (const char* name : {"frmmenu", "frmkctz", "frmkctzmx", "frmccd"})
            catalog.add(name, [name](session::WindowCatalog&) {
                auto* window = new QWidget;
                window->setObjectName(name);
                return window;
            });
    }
    std::string current() const {
        QMdiSubWindow* sub = area->currentSubWindow();
        return sub && sub->widget() ? sub->widget()->objectName().toStdString() : std::string();
    }
    void close(const char* name) {
        ui::close_window(catalog.registry().find(name));
        settle();
    }
    void bring_forward(const char* name) {
        area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(catalog.registry().find(name)->parentWidget()));
    }

    session::LoginContext context;
    session::WindowCatalog catalog{context};
    QMainWindow frame;
    QMdiArea* area = new QMdiArea;
};

TEST_F(WindowCatalogOpenerTest, ClosingAWindowBringsItsOpenerForward) {
    // The navigation window opens the stock list and, later, a stock-out
    // document; the list opens the ledger of one of its rows.
    catalog.open("frmmenu");
    catalog.open("frmkctz");
    bring_forward("frmmenu");
    catalog.open("frmccd");
    bring_forward("frmkctz");
    catalog.open("frmkctzmx");
    ASSERT_EQ(current(), "frmkctzmx");

    close("frmkctzmx");
    EXPECT_EQ(current(), "frmkctz");

    // Opened again from another window, the ledger goes back to that one.
    catalog.open("frmkctzmx");
    bring_forward("frmccd");
    catalog.open("frmkctzmx");
    close("frmkctzmx");
    EXPECT_EQ(current(), "frmccd");

    // An opener closed meanwhile is not brought back.
    catalog.open("frmkctzmx");
    close("frmccd");
    bring_forward("frmkctzmx");
    close("frmkctzmx");
    EXPECT_EQ(catalog.registry().find("frmccd"), nullptr);
    EXPECT_NE(current(), "frmkctzmx");
}

// Child windows opened maximised keep the size they were designed for:
// cascaded, or one restored from maximised, each shows at that size, not as a
// bare title bar.
TEST(WindowCatalogChildFrames, CascadedOrRestoredAChildWindowHasItsDesignedSize) {
    session::LoginContext context;
    session::WindowCatalog catalog{context};
    QMainWindow frame;
    auto* area = new QMdiArea;
    frame.setCentralWidget(area);
    frame.resize(1280, 800);
    frame.show();
    frame.activateWindow();
    settle();
    catalog.set_mdi_area(area);
    const QSize designed(600, 380);
    for (const char* name : {"frmckda", "frmkhda", "frmjcd"})
        catalog.add(name, [name, designed](session::WindowCatalog&) {
            auto* window = new QWidget;
            window->setObjectName(name);
            window->resize(designed);
            return window;
        });
    catalog.open("frmckda", false, true);
    catalog.open("frmkhda");
    catalog.open("frmjcd");
    settle();
    const auto subs = area->subWindowList();
    ASSERT_EQ(subs.size(), 3);
    // The area keeps one window maximised, the active one; the ones it
    // gave up stand behind at their designed size.
    EXPECT_TRUE(subs.back()->isMaximized());
    for (QMdiSubWindow* sub : subs.mid(0, 2)) EXPECT_EQ(sub->widget()->size(), designed);

    subs.back()->showNormal();
    settle();
    EXPECT_EQ(subs.back()->widget()->size(), designed);

    area->cascadeSubWindows();
    settle();
    for (QMdiSubWindow* sub : subs) {
        SCOPED_TRACE(sub->widget()->objectName().toStdString());
        EXPECT_FALSE(sub->isMaximized());
        EXPECT_EQ(sub->widget()->size(), designed);
    }
}

// Windows that float beside the main window: each opens as the active window,
// where another one does not hide it, and when it goes the main window is
// the active one again, though no child window was open.
TEST(WindowCatalogFloatingWindows, OpenActiveSideBySideAndHandTheFocusBack) {
    session::LoginContext context;
    session::WindowCatalog catalog{context};
    QMainWindow frame;
    auto* area = new QMdiArea;
    frame.setCentralWidget(area);
    frame.resize(1280, 800);
    frame.show();
    frame.activateWindow();
    catalog.set_mdi_area(area);
    settle();
    for (const char* name : {"frmpzdd", "frmqmjs"})
        catalog.add(name, [name](session::WindowCatalog&) {
            auto* window = new QWidget;
            window->setObjectName(name);
            window->setAttribute(Qt::WA_DeleteOnClose);
            auto* box = new QLineEdit(window);
            box->setObjectName("box");
            window->resize(std::string(name) == "frmpzdd" ? QSize(320, 270) : QSize(420, 300));
            return window;
        }, session::WindowKind::TopLevel);
    ASSERT_EQ(QApplication::activeWindow(), &frame);

    QWidget* posting = catalog.open("frmpzdd");
    settle();
    EXPECT_EQ(QApplication::activeWindow(), posting);
    QWidget* close = catalog.open("frmqmjs");
    settle();
    EXPECT_EQ(QApplication::activeWindow(), close);
    // The second stands below and to the right of the first, whose corner
    // shows.
    EXPECT_GT(close->x(), posting->x());
    EXPECT_GT(close->y(), posting->y());
    EXPECT_FALSE(close->geometry().contains(posting->geometry().topLeft()));

    ui::close_window(close);
    settle();
    ui::close_window(posting);
    settle();
    EXPECT_EQ(QApplication::activeWindow(), &frame);
}

}  // namespace
}  // namespace morvantis::testing
