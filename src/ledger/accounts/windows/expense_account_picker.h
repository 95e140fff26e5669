#pragma once
// The expense-account picker 费用科目编码 (BxdKmBrowse): the chart's first
// three levels as a tree, each account followed by its monthly limit in
// brackets ("()" without one). A double-click on a leaf, or Enter on it,
// hands its code and name to the target and closes; an account with
// sub-accounts (also below the third level) or one no longer in the chart
// is not taken and the picker stays. The pick acts on the node selected in
// this opening: nothing is selected when the picker opens. Modal; the exit
// button closes it without a pick.
#include <QDialog>

namespace morvantis::db {
class Connection;
}
namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::ui {
class PictureButton;
}

namespace morvantis::ledger {

class AccountPickTarget;
class AccountTreeWidget;

class ExpenseAccountPickerWindow : public QDialog {
    Q_OBJECT
public:
    ExpenseAccountPickerWindow(db::Connection& connection, AccountPickTarget& target, QWidget* parent = nullptr);

    // The tree, nothing selected; a failure to read is told and leaves it empty.
    void load();
    // The double-click or Enter: true when the selected account was a leaf
    // and was handed to the target (the picker then closes).
    bool pick_selected();
    bool picked() const { return picked_; }

    AccountTreeWidget* TreeView1;
    ui::PictureButton* uc_exit1;

private:
    db::Connection& connection_;
    AccountPickTarget& target_;
    bool picked_ = false;
};

// Shows the picker modal over `parent` on the account set's connection;
// true when an account was handed to the target.
bool pick_expense_account(session::LoginContext& context, AccountPickTarget& target, QWidget* parent = nullptr);

}  // namespace morvantis::ledger
