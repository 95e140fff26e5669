#pragma once
// The expense-account picker 费用科目编码: the chart's first three levels as
// a tree, each account with its monthly limit; a double-click on a leaf
// hands its code and name to the target and closes, an account with
// sub-accounts is not taken. Modal.
class QWidget;

namespace morvantis::session {
class LoginContext;
}

namespace morvantis::ledger {

class AccountPickTarget;

// True when an account was handed to the target.
bool pick_expense_account(session::LoginContext& context, AccountPickTarget& target, QWidget* parent = nullptr);

}  // namespace morvantis::ledger
