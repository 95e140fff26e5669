// The list windows in a main window of 1280 × 800: opened maximised, each
// window's list takes the room the window has (no fixed frame in the middle
// of it), no caption is cut, and back at the window's designed size the list
// is where it was designed.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>

#include "basedata/windows/basedata_list_window.h"
#include "orvexa/program_windows.h"
#include "platform/ui/caption_fit.h"
#include "platform/ui/grid.h"
#include "platform/ui/twips.h"
#include "session/window_catalog.h"
#include "shell/main_window.h"
#include "shell/menu_table.h"
#include "shell_fixture.h"
#include "support/windows/keys.h"

namespace morvantis::testing {
namespace {

using namespace morvantis::shell;

// Windows whose list shares the room with a panel of the same weight beside
// or above it, by design: the list is held to its share.
struct SharedRoom {
    const char* window;
    double across;  // of the window's width the list takes at least
    double down;    // of the window's height
};
const SharedRoom kSharedRoom[] = {
    {"frmqmjz", 0.50, 0.50},      // 期末结转: the folder tree beside the catalogue
    {"frmkjkm", 0.60, 0.50},      // 会计科目: the buttons beside the tree
    {"frmmyreport", 0.55, 0.50},  // 报表: the list of reports beside the report
    {"frmrestore", 0.85, 0.45},   // 数据还原: the file to restore from above the catalogue
};
// 权限设置 shows its levels as rows of small lists side by side; they keep
// their designed size for now.
const char* const kNotFitted[] = {"frmqxsz"};

class ListWindowRoomTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        log_in();
        settings = std::make_unique<QSettings>(QString::fromStdString(program.path() + "/settings.ini"),
                                               QSettings::IniFormat);
        catalog = std::make_unique<session::WindowCatalog>(context);
        orvexa::register_program_windows(*catalog);
        main_window = std::make_unique<MainWindow>(context, *catalog, settings.get());
        main_window->resize(1280, 800);
        main_window->show();
        settle();
    }
    void TearDown() override {
        close_all();
        main_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        catalog.reset();
        ShellTest::TearDown();
    }
    void close_all() {
        catalog->registry().close_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The child windows of the menus, each once.
    std::vector<std::string> child_windows() const {
        std::vector<std::string> names;
        std::function<void(const std::vector<MenuEntry>&)> walk = [&](const std::vector<MenuEntry>& entries) {
            for (const MenuEntry& entry : entries) {
                if (entry.kind == EntryKind::Submenu) walk(entry.children);
                if (entry.kind != EntryKind::Window || entry.modal || entry.window.empty()) continue;
                if (catalog->kind_of(entry.window) != session::WindowKind::Child) continue;
                if (std::find(names.begin(), names.end(), entry.window) == names.end()) names.push_back(entry.window);
            }
        };
        for (const MenuDef& menu : main_menus()) walk(menu.entries);
        return names;
    }
    // The largest list the window shows.
    static QAbstractItemView* main_list(QWidget& window) {
        QAbstractItemView* best = nullptr;
        for (auto* view : window.findChildren<QAbstractItemView*>()) {
            if (!view->isVisibleTo(&window) || view->window() != window.window()) continue;
            if (!best || view->width() * view->height() > best->width() * best->height()) best = view;
        }
        return best;
    }

    std::unique_ptr<QSettings> settings;
    std::unique_ptr<session::WindowCatalog> catalog;
    std::unique_ptr<MainWindow> main_window;
};

TEST_P(ListWindowRoomTest, EveryListWindowTakesTheRoomOfAMaximisedWindow) {
    int lists = 0;
    for (const std::string& name : child_windows()) {
        SCOPED_TRACE(name);
        if (std::find(std::begin(kNotFitted), std::end(kNotFitted), name) != std::end(kNotFitted)) continue;
        QWidget* window = catalog->open(name, false, true);
        settle();
        if (!window) continue;
        QAbstractItemView* list = main_list(*window);
        // A list as small as a box of choices makes no list window.
        if (!list || list->height() < 120) {
            close_all();
            continue;
        }
        ++lists;
        const QRect place(list->mapTo(window, QPoint(0, 0)), list->size());
        SharedRoom share{"", 0.85, 0.50};
        for (const SharedRoom& shared : kSharedRoom)
            if (name == shared.window) share = shared;
        EXPECT_GE(place.width(), window->width() * share.across) << "list " << place.width() << " of " << window->width();
        EXPECT_GE(place.height(), window->height() * share.down) << "list " << place.height() << " of " << window->height();
        EXPECT_LE(place.right(), window->width());
        EXPECT_LE(place.bottom(), window->height());
        const auto clipped = ui::clipped_captions(*window);
        EXPECT_TRUE(clipped.empty()) << clipped.front().toStdString();
        close_all();
    }
    EXPECT_GT(lists, 20);
}

// At the size it was designed for, a list window's list stands where it was
// designed; maximised it takes the room, and back at its size it is where it
// was again.
TEST_P(ListWindowRoomTest, AtItsDesignedSizeTheListStandsWhereItWasDesigned) {
    auto* window = dynamic_cast<basedata::BaseDataListWindow*>(catalog->open("frmkhda"));
    ASSERT_NE(window, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->showNormal();
    settle();
    const QRect designed_grid = ui::twips_rect(120, 1280, 11100 - 240, 4500);
    const QSize designed_panel = ui::twips_rect(0, 0, 11100, 6900).size();
    ASSERT_EQ(window->size(), ui::twips_rect(0, 0, 11400, 7500).size());
    EXPECT_EQ(window->frame1->size(), designed_panel);
    EXPECT_EQ(window->vsgrid1->geometry(), designed_grid);

    sub->showMaximized();
    settle();
    EXPECT_GT(window->vsgrid1->height(), designed_grid.height() + 150);
    EXPECT_GT(window->vsgrid1->width(), designed_grid.width() + 400);
    sub->showNormal();
    settle();
    EXPECT_EQ(window->frame1->size(), designed_panel);
    EXPECT_EQ(window->vsgrid1->geometry(), designed_grid);
}

INSTANTIATE_TEST_SUITE_P(Engines, ListWindowRoomTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
