#pragma once
// Registers the two ledger close windows, frmqmjs (month-end) and frmnmjs
// (year-end), as modeless windows of their own on the program's window
// catalogue; the ledger menu and navigation open them after their rights
// checks (期未结帐, 年未结算).
namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::ledger {

void register_ledger_close_windows(session::WindowCatalog& catalog);

}  // namespace morvantis::ledger
