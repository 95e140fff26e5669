#include "ledger/vouchers/windows/voucher_windows.h"

#include "session/window_catalog.h"

namespace morvantis::ledger {

void register_voucher_windows(session::WindowCatalog& catalog) {
    (void)catalog;
}

}  // namespace morvantis::ledger
