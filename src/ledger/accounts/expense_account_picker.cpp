/*
 * Answers false on each call and leaves context, target and parent untouched.
 */
#include "ledger/accounts/expense_account_picker.h"

namespace morvantis::ledger {

bool pick_expense_account(session::LoginContext&, AccountPickTarget&, QWidget*) { return false; }

}  // namespace morvantis::ledger
