// The catalogue brings a window's opener forward when the window closes.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/ui/window_frame.h"
#include "session/login_context.h"
#include "session/window_catalog.h"
#include "support/keys.h"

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

}  // namespace
}  // namespace morvantis::testing
