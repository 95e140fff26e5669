// The keys every window answers alike (the tests' program keeps the rules,
// as the programs do).
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

#include "platform/ui/child_window_area.h"
#include "platform/ui/keyboard_rules.h"
#include "platform/ui/picture_button.h"
#include "support/windows/keys.h"

using morvantis::testing::settle;
using morvantis::testing::show_active;
using morvantis::testing::type_key;

namespace {

// The key as typed: to whatever has the focus.
void type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    type_key(*focus, key, modifiers);
    settle();
}

// Enter on the focused push button presses it once, in a window as in a
// dialog whose default button is another one; a held key presses nothing
// more.
TEST(KeyboardRules, EnterPressesTheFocusedPushButtonOnce) {
    for (bool in_dialog : {false, true}) {
        SCOPED_TRACE(in_dialog ? "dialog" : "window");
        std::unique_ptr<QWidget> window(in_dialog ? new QDialog : new QWidget);
        auto* layout = new QVBoxLayout(window.get());
        auto* focused = new QPushButton("开始重建", window.get());
        auto* other = new QPushButton("确定", window.get());
        auto* face = morvantis::ui::make_face_button(morvantis::ui::ButtonFace::Print, window.get());
        for (auto* b : {focused, other, face}) layout->addWidget(b);
        other->setDefault(true);
        int focused_clicks = 0, other_clicks = 0, face_clicks = 0;
        QObject::connect(focused, &QPushButton::clicked, [&] { ++focused_clicks; });
        QObject::connect(other, &QPushButton::clicked, [&] { ++other_clicks; });
        QObject::connect(face, &QPushButton::clicked, [&] { ++face_clicks; });
        show_active(*window);

        focused->setFocus();
        type(Qt::Key_Return);
        type(Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(focused_clicks, 2);
        EXPECT_EQ(other_clicks, 0);

        QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(focused, &held);
        EXPECT_EQ(focused_clicks, 2);

        face->setFocus();
        type(Qt::Key_Return);
        EXPECT_EQ(face_clicks, 1);
        EXPECT_EQ(other_clicks, 0);
    }
}

// F4, Alt+Down and Alt+Up open a drop-down list, though F4 is also the key
// of a menu entry of the window.
TEST(KeyboardRules, TheDropDownKeysOpenTheListBeforeAMenuKey) {
    QMainWindow window;
    auto* menu_entry = new QAction("客户档案", &window);
    menu_entry->setShortcut(Qt::Key_F4);
    window.addAction(menu_entry);
    int menu_opened = 0;
    QObject::connect(menu_entry, &QAction::triggered, [&] { ++menu_opened; });
    auto* panel = new QWidget(&window);
    auto* layout = new QVBoxLayout(panel);
    auto* types = new QComboBox(panel);
    types->addItems({"记帐凭证", "收款凭证", "付款凭证"});
    auto* editable = new QComboBox(panel);
    editable->setEditable(true);
    editable->addItems({"现金", "银行存款"});
    auto* date = new QDateEdit(QDate(2024, 3, 5), panel);
    date->setCalendarPopup(true);
    // A box laid over a list of its own, only the list's button showing.
    auto* type_box = new QLineEdit(panel);
    int box_lists_opened = 0;
    morvantis::ui::open_drop_down_with(*type_box, [&] { ++box_lists_opened; });
    auto* other = new QLineEdit(panel);
    for (QWidget* w : std::initializer_list<QWidget*>{types, editable, date, type_box, other}) layout->addWidget(w);
    window.setCentralWidget(panel);
    show_active(window);

    const std::pair<int, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_F4, Qt::NoModifier}, {Qt::Key_Down, Qt::AltModifier}, {Qt::Key_Up, Qt::AltModifier}};
    for (auto [key, modifiers] : keys) {
        SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
        for (QComboBox* combo : {types, editable}) {
            combo->setFocus();
            settle();
            type(key, modifiers);
            EXPECT_TRUE(combo->view()->isVisible());
            combo->hidePopup();
            settle();
        }
        date->setFocus();
        settle();
        type(key, modifiers);
        EXPECT_TRUE(date->calendarWidget()->isVisible());
        date->calendarWidget()->window()->hide();
        settle();
        type_box->setFocus();
        settle();
        type(key, modifiers);
    }
    EXPECT_EQ(box_lists_opened, 3);
    EXPECT_EQ(menu_opened, 0);
    // Elsewhere F4 is the menu's.
    other->setFocus();
    settle();
    type(Qt::Key_F4);
    EXPECT_EQ(menu_opened, 1);
}

// A window of a list, a table whose cells are typed in and buttons.
struct TableWindow {
    TableWindow() {
        auto* layout = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        list = new QTableView(&window);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        lines = new QTableView(&window);
        first_button = new QPushButton("打印", &window);
        second_button = new QPushButton("退出", &window);
        model.setRowCount(3);
        model.setColumnCount(3);
        for (QTableView* table : {list, lines}) table->setModel(&model);
        for (QWidget* w : std::initializer_list<QWidget*>{before, list, lines, first_button, second_button})
            layout->addWidget(w);
    }
    QWidget window;
    QStandardItemModel model;
    QLineEdit* before;
    QTableView* list;
    QTableView* lines;
    QPushButton* first_button;
    QPushButton* second_button;
};

// Tab leaves a list for the next control, Shift+Tab for the one before; in
// a table whose cells are typed in Tab goes from cell to cell and Ctrl+Tab
// leaves it, from a cell being typed in too, its text kept.
TEST(KeyboardRules, TabLeavesAListAndCtrlTabATableOfTypedCells) {
    TableWindow w;
    show_active(w.window);
    w.list->setFocus();
    w.list->setCurrentIndex(w.model.index(0, 0));
    type(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.lines);
    w.list->setFocus();
    type(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.before);
    EXPECT_EQ(w.list->currentIndex(), w.model.index(0, 0));

    w.lines->setFocus();
    w.lines->setCurrentIndex(w.model.index(0, 0));
    type(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.lines);
    EXPECT_EQ(w.lines->currentIndex(), w.model.index(0, 1));
    type(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.first_button);

    w.lines->setFocus();
    w.lines->edit(w.model.index(1, 1));
    settle();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText("12.50");
    type(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.list);
    EXPECT_EQ(w.model.index(1, 1).data().toString(), "12.50");
}

// In a child window of the main window Ctrl+Tab leaves the table; it does
// not go to the next child window.
TEST(KeyboardRules, CtrlTabInAChildWindowLeavesTheTable) {
    QMainWindow frame;
    auto* area = new morvantis::ui::ChildWindowArea(&frame);
    frame.setCentralWidget(area);
    auto* other_window = area->addSubWindow(new QWidget);
    auto w = std::make_unique<TableWindow>();
    auto* sub = area->addSubWindow(&w->window);
    show_active(frame);
    other_window->show();
    sub->show();
    area->setActiveSubWindow(sub);
    settle();
    w->lines->setFocus();
    w->lines->setCurrentIndex(w->model.index(0, 0));
    settle();
    type(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(area->activeSubWindow(), sub);
    EXPECT_EQ(QApplication::focusWidget(), w->first_button);
    w->window.setParent(nullptr);  // the table window's own, not the frame's
}

}  // namespace
