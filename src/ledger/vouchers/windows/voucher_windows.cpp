/*
 * Gives the window catalogue one factory for each of four voucher windows, under the name by which
 * it is opened. Each factory makes a new window per call and hands the raw pointer to its caller.
 */
#include "ledger/vouchers/windows/voucher_windows.h"

#include "ledger/vouchers/windows/voucher_entry_window.h"
#include "ledger/vouchers/windows/voucher_line_query.h"
#include "ledger/vouchers/windows/voucher_posting_window.h"
#include "ledger/vouchers/windows/voucher_review_window.h"
#include "session/login_context.h"
#include "session/window_catalog.h"

namespace morvantis::ledger {

// The lambdas capture nothing and take the catalogue as an argument, so they hold no reference to
// this call's `catalog`.
void register_voucher_windows(session::WindowCatalog& catalog) {
    catalog.add(
        kVoucherEntryWindow,
        [](session::WindowCatalog& c) {
            auto* window = new VoucherEntryWindow(c);
            // Loading comes before the return, so the caller receives a window already filled.
            window->load();
            return window;
        },
        session::WindowKind::Modal);
    catalog.add(
        kVoucherReviewWindow,
        [](session::WindowCatalog& c) {
            auto* window = new VoucherReviewWindow(c);
            window->load();
            return window;
        },
        session::WindowKind::Modal);
    // The one factory here that makes no load call.
    catalog.add(kVoucherLineQueryName, [](session::WindowCatalog& c) { return new VoucherLineQueryWindow(c.context()); },
                session::WindowKind::Modal);
    catalog.add(kVoucherPostingWindowName, [](session::WindowCatalog& c) {
        auto* window = new VoucherPostingWindow(c.context());
        window->load();
        return window;
    }, session::WindowKind::TopLevel);
}

}  // namespace morvantis::ledger
