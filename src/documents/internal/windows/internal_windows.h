#pragma once
// The windows of the internal stock documents in the window catalogue: the
// document window of every kind of the internal family, and the
// cost adjustment list `frmcbtz`.
namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::documents {

void register_internal_windows(session::WindowCatalog& catalog);

}  // namespace morvantis::documents
