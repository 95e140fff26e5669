#include "platform/ui/keyboard_rules.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

#include "platform/ui/button_tab_order.h"
#include "platform/ui/window_keys.h"

namespace morvantis::ui {

namespace keyboard_rules {

// What open_drop_down_with gives a box: a child that opens its list.
class DropDownOpener final : public QObject {
public:
    DropDownOpener(QWidget& box, std::function<void()> open) : QObject(&box), open_(std::move(open)) {}
    void open() const { open_(); }

private:
    std::function<void()> open_;
};

// The opener a box was given, if any (the class has no meta-object of its
// own: it is told from the box's other children by its type).
DropDownOpener* opener_of(const QObject& box) {
    for (QObject* child : box.children())
        if (auto* opener = dynamic_cast<DropDownOpener*>(child)) return opener;
    return nullptr;
}

Qt::KeyboardModifiers modifiers_of(const QKeyEvent& key) { return key.modifiers() & ~Qt::KeypadModifier; }

bool is_enter(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && modifiers_of(key) == Qt::NoModifier;
}

bool opens_list(const QKeyEvent& key) {
    if (key.key() == Qt::Key_F4) return modifiers_of(key) == Qt::NoModifier;
    if (key.key() == Qt::Key_Down || key.key() == Qt::Key_Up) return modifiers_of(key) == Qt::AltModifier;
    return false;
}

// The widget of type T that `w` is, or that holds it inside its own window
// (a list box's text box, a date box's text, a table's cell editor).
template <typename T>
T* enclosing(QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    for (; w; w = w->parentWidget()) {
        if (auto* found = qobject_cast<T*>(w)) return found;
        if (w->isWindow()) break;
    }
    return nullptr;
}

// The drop-down list a key typed into `object` belongs to, if any.
QWidget* drop_down_of(QObject* object) {
    if (opener_of(*object)) return static_cast<QWidget*>(object);
    if (auto* combo = enclosing<QComboBox>(object)) return combo;
    if (auto* date = enclosing<QDateTimeEdit>(object); date && date->calendarPopup()) return date;
    return nullptr;
}

void open_drop_down(QWidget& drop_down) {
    if (auto* opener = opener_of(drop_down)) {
        opener->open();
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(&drop_down)) {
        combo->showPopup();
        return;
    }
    // A date box opens its calendar when its arrow is pressed, and has no
    // other way to be told.
    auto* date = qobject_cast<QDateTimeEdit*>(&drop_down);
    if (!date || date->isReadOnly()) return;
    // Where the date box itself looks for its arrow.
    QStyleOptionComboBox option;
    option.initFrom(date);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = date->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, date);
    const QPointF at = arrow.isValid() ? QPointF(arrow.center()) : QPointF(date->width() - 4, date->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, date->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(date, &press);
}

bool is_tab(const QKeyEvent& key) { return key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab; }

bool is_ctrl_tab(const QKeyEvent& key) { return is_tab(key) && (key.modifiers() & Qt::ControlModifier); }

// A table whose cells open no editor: a list, read a row at a time.
bool is_list(const QTableView& table) { return table.editTriggers() == QAbstractItemView::NoEditTriggers; }

bool takes_tab(const QWidget& w) {
    return w.isVisible() && w.isEnabled() && (w.focusPolicy() & Qt::TabFocus) && !w.focusProxy();
}

// A window, or what a child window's frame holds: what Tab goes round.
bool is_window_content(const QWidget& w) {
    if (w.isWindow()) return w.windowType() != Qt::Popup && w.windowType() != Qt::ToolTip;
    return qobject_cast<const QMdiSubWindow*>(w.parentWidget()) != nullptr;
}

// The current cell is the table's last (first) shown cell: Tab (Shift+Tab)
// would take the cursor round to the other end of the table.
bool at_table_end(const QTableView& table, bool forward) {
    const QModelIndex current = table.currentIndex();
    if (!current.isValid() || !table.model()) return false;
    const int rows = table.model()->rowCount(), columns = table.model()->columnCount();
    for (int c = forward ? current.column() + 1 : current.column() - 1; forward ? c < columns : c >= 0;
         c += forward ? 1 : -1)
        if (!table.isColumnHidden(c)) return false;
    for (int r = forward ? current.row() + 1 : current.row() - 1; forward ? r < rows : r >= 0; r += forward ? 1 : -1)
        if (!table.isRowHidden(r)) return false;
    return true;
}

bool is_escape(const QKeyEvent& key) { return key.key() == Qt::Key_Escape && modifiers_of(key) == Qt::NoModifier; }

// A control that gives Enter a meaning of its own: a list or table (it picks
// or moves there), a box of several lines (a new line).
bool keeps_enter(QWidget& w) {
    return enclosing<QAbstractItemView>(&w) || enclosing<QTextEdit>(&w) || enclosing<QPlainTextEdit>(&w);
}

constexpr const char* kButtonsOrdered = "morvantisButtonsOrdered";

}  // namespace keyboard_rules

KeyboardRules::KeyboardRules(QObject* parent) : QObject(parent) {
    if (qApp) qApp->installEventFilter(this);
}

KeyboardRules::~KeyboardRules() {
    if (qApp) qApp->removeEventFilter(this);
}

bool KeyboardRules::eventFilter(QObject* watched, QEvent* event) {
    using namespace keyboard_rules;
    if (closed_window_keys_.takes(watched, *event)) return true;
    const QEvent::Type type = event->type();
    if (type == QEvent::Show) {
        if (auto* w = qobject_cast<QWidget*>(watched); w && is_window_content(*w) && !w->property(kButtonsOrdered).toBool()) {
            w->setProperty(kButtonsOrdered, true);
            order_buttons_by_place(*w);
        }
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!watched->isWidgetType()) return false;

    if (type == QEvent::ShortcutOverride) {
        // The list's keys, not a menu entry's that has the same key.
        if (opens_list(*key) && drop_down_of(watched)) {
            event->accept();
            return true;
        }
        return false;
    }

    if (is_enter(*key)) {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (button && (qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button))) {
            if (!button->isEnabled()) return false;
            if (!key->isAutoRepeat()) button->click();
            return true;
        }
        // Elsewhere in a window with a default button (a condition window's
        // 确定), Enter presses it, where the control gives Enter no meaning
        // of its own.
        auto* w = static_cast<QWidget*>(watched);
        if (button || keeps_enter(*w)) return false;
        return press_window_key(*w, false, key->isAutoRepeat());
    }
    if (is_escape(*key)) {
        // A cell being typed in (its editor inside the table) takes Esc back,
        // as the table's own.
        if (auto* view = enclosing<QAbstractItemView>(watched); view && view != watched) return false;
        return press_window_key(*static_cast<QWidget*>(watched), true, key->isAutoRepeat());
    }
    if (opens_list(*key)) {
        QWidget* drop_down = drop_down_of(watched);
        if (!drop_down || !drop_down->isEnabled()) return false;
        if (!key->isAutoRepeat()) open_drop_down(*drop_down);
        return true;
    }
    if (is_tab(*key)) {
        auto* table = enclosing<QTableView>(watched);
        if (!table) return false;
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        if (is_ctrl_tab(*key)) {
            // Never from cell to cell, nor to another child window from
            // inside a table.
            focus_past(*table, forward);
            return true;
        }
        // Tab on the list itself; its cells, where one is typed in, keep theirs.
        if (watched == table && is_list(*table)) return focus_past(*table, forward);
        // From the last cell on (the first back) Tab leaves the table, as
        // Ctrl+Tab does, rather than going round to its other end.
        if (!is_list(*table) && at_table_end(*table, forward)) return focus_past(*table, forward);
    }
    return false;
}

bool KeyboardRules::takes_before_child_windows(QObject* watched, const QEvent& event) {
    using namespace keyboard_rules;
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease) return false;
    return is_ctrl_tab(static_cast<const QKeyEvent&>(event)) && enclosing<QTableView>(watched);
}

void open_drop_down_with(QWidget& box, std::function<void()> open) {
    delete keyboard_rules::opener_of(box);
    new keyboard_rules::DropDownOpener(box, std::move(open));
}

bool focus_past(QWidget& from, bool forward) {
    QWidget* window = from.window();
    QWidget* w = &from;
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == &from) return false;
        if (w->window() != window || from.isAncestorOf(w) || !keyboard_rules::takes_tab(*w)) continue;
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
}

}  // namespace morvantis::ui
