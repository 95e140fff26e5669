#pragma once
// Registers the windows of the chart of accounts on the program's window
// catalogue: the chart window frmkjkm, the opening balances frmkmqcs and the
// voucher types frmpzlb, which the ledger menu and navigation open after
// their rights checks. The account picker is opened by the windows that
// pick an account (account_picker.h).
namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::ledger {

void register_account_windows(session::WindowCatalog& catalog);

}  // namespace morvantis::ledger
