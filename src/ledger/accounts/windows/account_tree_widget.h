#pragma once
// The account tree control of the chart window and the account picker, and
// their class tab strip. The tree shows AccountNode values: each item keeps
// the node's key, code, name and level beside its text, with the picture of
// its level; top-level items stand in the order of their texts.
#include <QTreeWidget>
#include <optional>
#include <string>
#include <vector>

#include "ledger/accounts/account_tree.h"

class QTabBar;

namespace morvantis::db {
class Connection;
}

namespace morvantis::ledger {

class AccountTreeWidget : public QTreeWidget {
    Q_OBJECT
public:
    explicit AccountTreeWidget(QWidget* parent = nullptr);

    // Empties the tree and shows the nodes, every branch open; nothing is
    // selected afterwards.
    void show_nodes(const std::vector<AccountNode>& nodes);
    // Reads what tab `tab` of the class filter shows (build_tab_nodes) and
    // shows it; with `select_first` the first node the build added is
    // selected. A failure to read is told and leaves the tree empty.
    void show_tab(db::Connection* connection, int tab, int depth, bool select_first);

    // The node of the selected item; nullopt when none is selected.
    std::optional<AccountNode> selected_node() const;
    QTreeWidgetItem* selected_item() const;
    static AccountNode node_of(const QTreeWidgetItem& item);

    // A node next to `sibling` (after it; a top-level node takes its place
    // by text), or on the top level without one.
    QTreeWidgetItem* add_sibling(const AccountNode& node, QTreeWidgetItem* sibling);
    // A node as the last child of `parent`.
    QTreeWidgetItem* add_child(const AccountNode& node, QTreeWidgetItem* parent);
    // Gives the item the node's code, name and text; the key stays.
    void rewrite(QTreeWidgetItem& item, const std::string& code, const std::string& name);

    // Every node in display order (depth first), for tests and the picker.
    std::vector<AccountNode> nodes() const;
    QTreeWidgetItem* item_of_code(const std::string& code) const;
    QTreeWidgetItem* item_of_key(const std::string& key) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The one column as wide as the widest node needs, and at least as wide
    // as the tree: no name is cut while the tree has room, and a longer one
    // scrolls into view.
    void fit_names();
    QTreeWidgetItem* make_item(const AccountNode& node) const;
    void insert_top_level(QTreeWidgetItem* item);
    QTreeWidgetItem* find_item(int role, const std::string& value) const;
};

// The class filter: the six tabs 所有类, 资产类, 负债类, 权益类, 成本类, 损益类.
QTabBar* make_class_tab_bar(QWidget* parent);

}  // namespace morvantis::ledger
