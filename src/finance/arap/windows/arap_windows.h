#pragma once
// Registers the receivables and payables window frmYSYF on the program's
// window catalogue; its partner detail opens from it, modal.
namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::finance::arap {

void register_arap_windows(session::WindowCatalog& catalog);

}  // namespace morvantis::finance::arap
