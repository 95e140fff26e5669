#include "ledger/vouchers/windows/voucher_windows.h"

#include "ledger/vouchers/windows/voucher_posting_window.h"
#include "session/window_catalog.h"

namespace morvantis::ledger {

void register_voucher_windows(session::WindowCatalog& catalog) {
    catalog.add(kVoucherPostingWindowName, [](session::WindowCatalog& c) {
        auto* window = new VoucherPostingWindow(c.context());
        window->load();
        return window;
    }, session::WindowKind::TopLevel);
}

}  // namespace morvantis::ledger
