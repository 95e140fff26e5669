#pragma once
// The chart of accounts window 会计科目 (frmkjkm): the chart as a tree, one
// tab per account class, with buttons that add an account on the level of
// the selected one or below it, modify and delete the selected account, and
// open the list of expense limits. The tree is read from the table at
// opening and on every tab click; the dialogs change it in place after they
// wrote the table, and a delete removes the node after the rows are gone.
#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "ledger/accounts/windows/account_dialogs.h"

class QFrame;
class QLabel;
class QPushButton;
class QTabBar;


namespace morvantis::session {
class WindowCatalog;
struct LoginContext;
}
namespace morvantis::ledger {

class AccountTreeWidget;

inline constexpr const char* kDeleteAccountQuestion = "真的要删除吗?";

class ChartOfAccountsWindow : public QWidget, public AccountTreeHost {
    Q_OBJECT
public:
    explicit ChartOfAccountsWindow(session::WindowCatalog& catalog, QWidget* parent = nullptr);

    // Title and the whole chart; nothing selected.
    void load();

    // The tab strip and its buttons.
    void select_tab(int tab);
    int selected_tab() const;
    void add_same_level();     // Command5
    void add_sub_account();    // Command6
    void modify_selected();    // Command7
    void delete_selected();    // Command8
    void open_expense_limits();  // Command10

    // The open dialog of a kind, nullptr when none is open.
    AccountDialog* dialog(AccountDialogKind kind) const;

    // --- AccountTreeHost ---
    db::Connection* accounts_connection() override;
    std::optional<AccountNode> selected_account_node() const override;
    std::optional<std::string> selected_account_class() const override;
    void add_sibling_node(const AccountNode& node) override;
    void add_child_node(const AccountNode& node) override;
    void rewrite_selected_node(const std::string& code, const std::string& name) override;

    QFrame* Frame1;
    QLabel* lbtitle;
    QTabBar* TabStrip1;
    AccountTreeWidget* TreeView1;
    QPushButton* Command4;   // 关闭
    QPushButton* Command5;   // 增加同级科目...
    QPushButton* Command6;   // 增加下级科目...
    QPushButton* Command7;   // 修改...
    QPushButton* Command8;   // 删除
    QPushButton* Command10;  // 科目限额表...

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    AccountDialog* open_dialog(AccountDialogKind kind);

    session::WindowCatalog& catalog_;
    session::LoginContext& context_;
    QPointer<AccountDialog> dialogs_[3];
};

}  // namespace morvantis::ledger
