#pragma once
// The three account dialogs of the chart window: 增加同级科目 (an account on
// the level of the selected one), 增加下级科目 (a sub-account of it) and
// 修改选定科目 (its code or name, its limit). They are modeless: the chart
// window fills their boxes and shows them, and when OK is pressed each reads
// the chart window's selected account and class tab as they are then,
// writes the chart of accounts through the store, and only then changes the
// chart window's tree. A refused OK shows its message and keeps the dialog
// open with what was typed; a refused name puts the focus into its box.
#include <QDialog>
#include <optional>
#include <string>

#include "ledger/accounts/account_tree.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace morvantis::db {
class Connection;
}

namespace morvantis::ledger {

// What the dialogs reach of the chart window.
class AccountTreeHost {
public:
    virtual ~AccountTreeHost() = default;
    virtual db::Connection* accounts_connection() = 0;
    // The account selected in the tree; nullopt when none is.
    virtual std::optional<AccountNode> selected_account_node() const = 0;
    // The class word of the selected tab; nullopt on 所有类.
    virtual std::optional<std::string> selected_account_class() const = 0;
    // The tree after the store wrote: a node after the selected one (on the
    // top level without one), a node under the selected one, the selected
    // node with a new code and name.
    virtual void add_sibling_node(const AccountNode& node) = 0;
    virtual void add_child_node(const AccountNode& node) = 0;
    virtual void rewrite_selected_node(const std::string& code, const std::string& name) = 0;
};

inline constexpr const char* kNoSubAccountParentMessage = "该类别不存在任何科目，不能增加下级科目。";

enum class AccountDialogKind { SameLevel, SubAccount, Modify };

class AccountDialog : public QDialog {
    Q_OBJECT
public:
    AccountDialog(AccountTreeHost& host, AccountDialogKind kind, QWidget* parent = nullptr);

    AccountDialogKind kind() const { return kind_; }

    // OK: true when the account was written and the dialog closed.
    bool confirm();

    QLineEdit* Text1;  // 科目代码
    QLineEdit* Text2;  // 科目名称
    QLineEdit* Text3;  // 警报限额
    QGroupBox* Frame1;
    QRadioButton* Option1;  // 借方
    QRadioButton* Option2;  // 贷方
    QCheckBox* Check1;      // 是否进行部门核算, hidden
    QPushButton* Command1;  // OK
    QPushButton* Command2;  // cancel

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool confirm_same_level(db::Connection& connection);
    bool confirm_sub_account(db::Connection& connection);
    bool confirm_modify(db::Connection& connection);

    AccountTreeHost& host_;
    AccountDialogKind kind_;
};

}  // namespace morvantis::ledger
