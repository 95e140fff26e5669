#pragma once
// Registers the rebate windows on the program's window catalogue: the
// rebate window frmflgl, its rate window frmfllgl and its totals window
// frmfltjjg.
namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::finance::rebates {

void register_rebate_windows(session::WindowCatalog& catalog);

}  // namespace morvantis::finance::rebates
