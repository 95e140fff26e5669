#pragma once
// The account picker 会计科目 (kjkm11): the chart of accounts as a tree of
// its first three levels, one tab per class. A window that lets the
// operator pick an account (the voucher windows' line editor, the expense
// documents) implements AccountPickTarget and calls pick_account; a
// double-click on an account, or Enter on the selected one, hands its code
// and name to that target alone and closes the picker, the close button
// closes it without a pick.
//
//   class VoucherWindow : public QWidget, public ledger::AccountPickTarget {
//       void account_picked(const ledger::PickedAccount& a) override { /* line's code, name */ }
//   };
//   ledger::pick_account(context, *this, this);
#include <QDialog>
#include <string>

class QFrame;
class QLabel;
class QPushButton;
class QTabBar;

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::ledger {

class AccountTreeWidget;

struct PickedAccount {
    std::string code;
    std::string name;  // "" when the account has none
};

class AccountPickTarget {
public:
    virtual ~AccountPickTarget() = default;
    virtual void account_picked(const PickedAccount& account) = 0;
};

class AccountPickerWindow : public QDialog {
    Q_OBJECT
public:
    AccountPickerWindow(session::LoginContext& context, AccountPickTarget& target, QWidget* parent = nullptr);

    // Title and the whole chart on tab 所有类, nothing selected.
    void load();
    void select_tab(int tab);
    // The double-click or Enter: hands the selected account to the target and closes;
    // false (and the picker stays) with no account selected or one that is
    // no longer in the chart.
    bool pick_selected();
    bool picked() const { return picked_; }

    QFrame* Frame1;
    QLabel* lbtitle;
    QTabBar* TabStrip1;
    AccountTreeWidget* TreeView1;
    QPushButton* Command4;  // 关闭

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    session::LoginContext& context_;
    AccountPickTarget& target_;
    bool picked_ = false;
};

// Shows the picker modal over `parent`; true when an account was handed to
// `target`.
bool pick_account(session::LoginContext& context, AccountPickTarget& target, QWidget* parent = nullptr);

}  // namespace morvantis::ledger
