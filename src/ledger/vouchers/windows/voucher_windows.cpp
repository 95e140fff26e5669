#include "ledger/vouchers/windows/voucher_windows.h"

#include "ledger/vouchers/windows/voucher_line_query.h"
#include "session/login_context.h"
#include "session/window_catalog.h"

namespace morvantis::ledger {

void register_voucher_windows(session::WindowCatalog& catalog) {
    (void)catalog;
    catalog.add(kVoucherLineQueryName, [](session::WindowCatalog& c) { return new VoucherLineQueryWindow(c.context()); },
                session::WindowKind::Modal);
}

}  // namespace morvantis::ledger
