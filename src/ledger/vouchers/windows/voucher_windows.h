#pragma once
// Registers the voucher windows on the program's window catalogue: the
// entry window frmjzpzg, the review window Frmjzpzsh, the posting window
// frmpzdd and the line query cxpz, which the ledger menu, the navigation
// and the voucher windows' own buttons open.
namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::ledger {

void register_voucher_windows(session::WindowCatalog& catalog);

}  // namespace morvantis::ledger
