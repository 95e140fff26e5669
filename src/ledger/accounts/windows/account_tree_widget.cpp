/*
 * Fills and edits a one-column tree whose items carry their own copy of an AccountNode: make_item
 * writes a node into an item's text and data roles and node_of reads it back, so no node list is
 * kept beside the widget. show_tab reads the nodes of a tab and passes them to show_nodes, which
 * rebuilds the whole tree, while add_sibling, add_child and rewrite change single items in place.
 * Whatever alters the texts or the size runs fit_names, so that the column stays wide enough.
 * Lookups walk the items depth first.
 */
#include "ledger/accounts/windows/account_tree_widget.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QTabBar>
#include <algorithm>
#include <functional>
#include <map>

#include "platform/ui/messages.h"

namespace morvantis::ledger {

namespace {

// The values count up from Qt::UserRole, where Qt leaves the roles to the application, so they
// cannot collide with the text and icon roles of the same column.
enum AccountItemRole { KeyRole = Qt::UserRole, CodeRole, NameRole, LevelRole };

// The picture of a level: a small book in the level's colour with its number.
QIcon level_icon(int level) {
    static const QColor colors[] = {QColor(0x1f, 0x5f, 0xbf), QColor(0x2e, 0x8b, 0x57), QColor(0xc0, 0x7a, 0x10),
                                    QColor(0x8b, 0x3a, 0x8b), QColor(0x70, 0x70, 0x70)};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Levels count from 1: level 1 takes the first colour, level 5 the last, level 6 the first
    // again. Level 0 would give index -1, outside the array.
    painter.setBrush(colors[(level - 1) % 5]);
    painter.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::number(level));
    return QIcon(pixmap);
}

// The picture of a class tab: a dot in the class's colour.
QIcon class_icon(int tab) {
    static const QColor colors[] = {QColor(0x40, 0x40, 0x40), QColor(0x1f, 0x5f, 0xbf), QColor(0xc0, 0x30, 0x30),
                                    QColor(0x2e, 0x8b, 0x57), QColor(0xc0, 0x7a, 0x10), QColor(0x8b, 0x3a, 0x8b)};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors[tab % 6]);
    painter.drawEllipse(QRectF(3, 3, 10, 10));
    return QIcon(pixmap);
}

}  // namespace

AccountTreeWidget::AccountTreeWidget(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    header()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    // A stretched last section would tie the only column to the width of the view and override the
    // width fit_names sets, so long names could not be scrolled to.
    header()->setStretchLastSection(false);
    // The code is padded to a fixed width: a fixed-pitch font keeps the names in one column.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    setFont(font);
}

// The new item belongs to nobody until the caller inserts it; from then on the tree owns it. The
// parent key is not stored, since node_of takes it from the item's place in the tree.
QTreeWidgetItem* AccountTreeWidget::make_item(const AccountNode& node) const {
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromStdString(node.text));
    item->setData(0, KeyRole, QString::fromStdString(node.key));
    item->setData(0, CodeRole, QString::fromStdString(node.code));
    item->setData(0, NameRole, QString::fromStdString(node.name));
    item->setData(0, LevelRole, node.level);
    item->setIcon(0, level_icon(node.level));
    return item;
}

// Binary search for the first top-level item with a greater text; the items there must already be
// in order. With 1001, 1002, 2001 and a new 1002, middle 1 is not greater, so low becomes 2, then
// middle 2 is greater, so high becomes 2 and the item goes in at 2, after its equal.
void AccountTreeWidget::insert_top_level(QTreeWidgetItem* item) {
    int low = 0, high = topLevelItemCount();
    while (low < high) {
        int middle = (low + high) / 2;
        if (topLevelItem(middle)->text(0) <= item->text(0)) low = middle + 1;
        else high = middle;
    }
    insertTopLevelItem(low, item);
}

// A parent must come before its children in `nodes`: a node whose parent key has not been met yet
// lands on the top level. clear() destroys the old items, so item pointers taken earlier are
// invalid after this call.
void AccountTreeWidget::show_nodes(const std::vector<AccountNode>& nodes) {
    setUpdatesEnabled(false);
    clear();
    std::map<std::string, QTreeWidgetItem*> by_key;
    for (const AccountNode& node : nodes) {
        QTreeWidgetItem* item = make_item(node);
        // An empty parent key means a top-level node and skips the lookup, so it can never match
        // an item whose own key is empty.
        auto parent = node.parent_key.empty() ? by_key.end() : by_key.find(node.parent_key);
        if (parent != by_key.end()) parent->second->addChild(item);
        else insert_top_level(item);
        // If a key occurs twice, children that follow go under the later item.
        by_key[node.key] = item;
    }
    expandAll();
    fit_names();
    setUpdatesEnabled(true);
    clearSelection();
}

// A node needs its indentation, its icon and its text: at depth 2 with an indentation of 20, an
// icon of 16 and a text of 100 pixels that is 156, and 180 with the allowance of 24. In a viewport
// of 300 the column still becomes 300.
void AccountTreeWidget::fit_names() {
    const QFontMetrics metrics(font());
    int widest = 0;
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
        widest = std::max(widest, depth * indentation() + iconSize().width() + metrics.horizontalAdvance(item->text(0)));
        for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), depth + 1);
    };
    // With a decorated root the branch arrow already takes one indentation, so top-level items
    // start at depth 1.
    for (int i = 0; i < topLevelItemCount(); ++i) walk(topLevelItem(i), rootIsDecorated() ? 1 : 0);
    // The item's margins, the icon's spacing and the focus frame.
    setColumnWidth(0, std::max(widest + 24, viewport()->width()));
}

// The least column width is that of the viewport, so it has to be worked out again whenever the
// size changes.
void AccountTreeWidget::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    fit_names();
}

// With a null connection or a failed read `nodes` stays empty and is shown all the same, so the
// accounts of the previous tab do not remain on screen.
void AccountTreeWidget::show_tab(db::Connection* connection, int tab, int depth, bool select_first) {
    setEnabled(true);
    std::vector<AccountNode> nodes;
    try {
        if (connection) nodes = build_tab_nodes(*connection, tab, depth);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("读取会计科目失败:") + e.what());
    }
    show_nodes(nodes);
    // The first node of the build need not be the first row, because top-level items are sorted by
    // text on insertion; hence the search by key.
    if (select_first && !nodes.empty())
        if (QTreeWidgetItem* first = item_of_key(nodes.front().key)) {
            setCurrentItem(first);
            first->setSelected(true);
        }
}

// Goes by the selection, not by Qt's current item, which can exist with nothing selected. Single
// selection mode allows one item at most.
QTreeWidgetItem* AccountTreeWidget::selected_item() const {
    auto items = selectedItems();
    return items.isEmpty() ? nullptr : items.front();
}

// The parent key is read from the parent item and stays empty for a top-level item.
AccountNode AccountTreeWidget::node_of(const QTreeWidgetItem& item) {
    AccountNode node;
    node.key = item.data(0, KeyRole).toString().toStdString();
    node.code = item.data(0, CodeRole).toString().toStdString();
    node.name = item.data(0, NameRole).toString().toStdString();
    node.level = item.data(0, LevelRole).toInt();
    node.text = item.text(0).toStdString();
    if (auto* parent = item.parent()) node.parent_key = parent->data(0, KeyRole).toString().toStdString();
    return node;
}

std::optional<AccountNode> AccountTreeWidget::selected_node() const {
    if (auto* item = selected_item()) return node_of(*item);
    return std::nullopt;
}

// Below the top level the new item goes directly after the sibling: a sibling at index 2 puts it
// at 3. The place comes from `sibling` alone; the node's own parent key is not looked at.
QTreeWidgetItem* AccountTreeWidget::add_sibling(const AccountNode& node, QTreeWidgetItem* sibling) {
    QTreeWidgetItem* item = make_item(node);
    QTreeWidgetItem* parent = sibling ? sibling->parent() : nullptr;
    if (parent) parent->insertChild(parent->indexOfChild(sibling) + 1, item);
    else insert_top_level(item);
    fit_names();
    return item;
}

QTreeWidgetItem* AccountTreeWidget::add_child(const AccountNode& node, QTreeWidgetItem* parent) {
    QTreeWidgetItem* item = make_item(node);
    if (parent) {
        parent->addChild(item);
        // A parent that had no children yet is not expanded, and the new account would stay hidden
        // beneath it.
        parent->setExpanded(true);
    } else {
        insert_top_level(item);
    }
    fit_names();
    return item;
}

// The key and level are left alone, so item_of_key still finds the item, while item_of_code finds
// it under the new code.
void AccountTreeWidget::rewrite(QTreeWidgetItem& item, const std::string& code, const std::string& name) {
    item.setData(0, CodeRole, QString::fromStdString(code));
    item.setData(0, NameRole, QString::fromStdString(name));
    item.setText(0, QString::fromStdString(account_node_text(code, name)));
    fit_names();
}

std::vector<AccountNode> AccountTreeWidget::nodes() const {
    std::vector<AccountNode> out;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        out.push_back(node_of(*item));
        for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
    };
    for (int i = 0; i < topLevelItemCount(); ++i) walk(topLevelItem(i));
    return out;
}

// Returns the first match in display order, or nullptr. The comparison is exact, without trimming,
// and both loops stop once `found` is set.
QTreeWidgetItem* AccountTreeWidget::find_item(int role, const std::string& value) const {
    const QString wanted = QString::fromStdString(value);
    QTreeWidgetItem* found = nullptr;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        if (item->data(0, role).toString() == wanted) found = item;
        for (int i = 0; i < item->childCount() && !found; ++i) walk(item->child(i));
    };
    for (int i = 0; i < topLevelItemCount() && !found; ++i) walk(topLevelItem(i));
    return found;
}

QTreeWidgetItem* AccountTreeWidget::item_of_code(const std::string& code) const { return find_item(CodeRole, code); }

QTreeWidgetItem* AccountTreeWidget::item_of_key(const std::string& key) const { return find_item(KeyRole, key); }

QTabBar* make_class_tab_bar(QWidget* parent) {
    auto* tabs = new QTabBar(parent);
    tabs->setObjectName("TabStrip1");
    tabs->setExpanding(false);
    tabs->setDrawBase(true);
    int index = 0;
    // Tabs are added in the order of class_tabs(), so a tab's index is also its index in that
    // list; selected_account_class in the chart window depends on this.
    for (const ClassTab& tab : class_tabs()) tabs->addTab(class_icon(index++), QString::fromUtf8(tab.caption));
    return tabs;
}

}  // namespace morvantis::ledger
