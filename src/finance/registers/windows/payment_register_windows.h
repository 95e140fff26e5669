#pragma once
// Registers the payment and receipt registers frmfkd and frmskd on the program's window catalogue.
namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::finance {

void register_payment_register_windows(session::WindowCatalog& catalog);

}  // namespace morvantis::finance
