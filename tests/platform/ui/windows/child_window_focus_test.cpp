// A child window of the main window that comes back to the front gives the
// focus back to the control that had it, the current cell of a table with
// it: after another child window was in front, after a child window opened
// from it closed, after a dialog over it closed. Also once the operator has
// gone round the window's controls with Tab.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "platform/ui/child_window_area.h"
#include "platform/ui/focus_return.h"
#include "support/windows/keys.h"

using morvantis::testing::settle;
using morvantis::testing::show_active;
using morvantis::testing::type_key;

namespace {

// A document as far as the focus goes: a date, a type, the lines, and the
// buttons 入帐, 反入帐, 查询, 退出.
struct Document {
    Document() {
        window = new QWidget;
        window->setWindowTitle("进仓单");
        auto* layout = new QVBoxLayout(window);
        date = new QLineEdit(window);
        type = new QLineEdit(window);
        lines = new QTableView(window);
        model.setRowCount(3);
        model.setColumnCount(3);
        lines->setModel(&model);
        post = new QPushButton("入帐", window);
        unpost = new QPushButton("反入帐", window);
        search = new QPushButton("查询", window);
        exit = new QPushButton("退出", window);
        for (QWidget* w : std::initializer_list<QWidget*>{date, type, lines, post, unpost, search, exit})
            layout->addWidget(w);
    }
    QWidget* window;
    QStandardItemModel model;
    QLineEdit* date;
    QLineEdit* type;
    QTableView* lines;
    QPushButton* post;
    QPushButton* unpost;
    QPushButton* search;
    QPushButton* exit;
};

struct MainWindow {
    MainWindow() {
        area = new morvantis::ui::ChildWindowArea(&frame);
        frame.setCentralWidget(area);
        frame.resize(900, 700);
        auto* other_window = new QWidget;
        other_window->setWindowTitle("出仓单");
        new QLineEdit(other_window);
        other = area->addSubWindow(other_window);
        document_frame = area->addSubWindow(document.window);
        show_active(frame);
        other->show();
        document_frame->show();
        area->setActiveSubWindow(document_frame);
        settle();
    }
    ~MainWindow() { document.window->setParent(nullptr); delete document.window; }
    QWidget* focus() const { return QApplication::focusWidget(); }
    // From the buttons on round to the first field.
    void tab_round() {
        document.post->setFocus();
        settle();
        while (focus() != document.date) {
            ASSERT_TRUE(document.window->isAncestorOf(focus()));
            type_key(*focus(), Qt::Key_Tab);
            settle();
        }
    }

    morvantis::ui::ActivationReturn activation;
    QMainWindow frame;
    morvantis::ui::ChildWindowArea* area;
    Document document;
    QMdiSubWindow* other;
    QMdiSubWindow* document_frame;
};

// The ways a child window comes back to the front.
struct WayBack {
    const char* name;
    std::function<void(MainWindow&)> go_and_come_back;
};

const WayBack kWaysBack[] = {
    {"another child window in front, then this one again",
     [](MainWindow& m) {
         m.area->setActiveSubWindow(m.other);
         settle();
         m.area->setActiveSubWindow(m.document_frame);
         settle();
     }},
    {"a child window opened from it closes",
     [](MainWindow& m) {
         auto* query = new QWidget;
         query->setWindowTitle("查询窗口");
         auto* cancel = new QPushButton("放弃", query);
         QObject::connect(cancel, &QPushButton::clicked, query, &QWidget::close);
         QMdiSubWindow* frame = m.area->addSubWindow(query);
         frame->setAttribute(Qt::WA_DeleteOnClose);
         query->setAttribute(Qt::WA_DeleteOnClose);
         QObject::connect(query, &QObject::destroyed, frame, &QMdiSubWindow::close);
         frame->show();
         m.area->setActiveSubWindow(frame);
         settle();
         cancel->click();
         settle();
         m.area->setActiveSubWindow(m.document_frame);
         settle();
     }},
    {"a dialog over it closes",
     [](MainWindow& m) {
         QDialog dialog(&m.frame);
         new QPushButton("确定", &dialog);
         QTimer::singleShot(0, &dialog, [&dialog] {
             settle();
             dialog.accept();
         });
         dialog.exec();
         settle();
     }},
};

TEST(ChildWindowFocus, TheControlThatHadTheFocusHasItAgainWhenTheWindowComesBack) {
    for (const WayBack& way : kWaysBack) {
        for (bool tabbed_round : {false, true}) {
            SCOPED_TRACE(std::string(way.name) + (tabbed_round ? ", after Tab went round" : ""));
            MainWindow m;
            if (tabbed_round) m.tab_round();
            for (QWidget* control : std::initializer_list<QWidget*>{m.document.post, m.document.date,
                                                                    m.document.lines}) {
                SCOPED_TRACE(control->metaObject()->className());
                if (control == m.document.lines) m.document.lines->setCurrentIndex(m.document.model.index(1, 2));
                control->setFocus();
                settle();
                ASSERT_EQ(m.focus(), control);
                way.go_and_come_back(m);
                EXPECT_EQ(m.focus(), control);
                EXPECT_EQ(m.area->activeSubWindow(), m.document_frame);
            }
            EXPECT_EQ(m.document.lines->currentIndex(), m.document.model.index(1, 2));
        }
    }
}

}  // namespace
