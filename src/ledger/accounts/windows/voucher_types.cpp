#include "ledger/accounts/windows/voucher_types.h"

#include "forms/list_window.h"
#include "platform/ui/grid.h"
#include "queries/windows/list_window_hooks.h"
#include "session/window_catalog.h"

namespace morvantis::ledger {

const forms::ListDefinition& voucher_types_list() {
    static const forms::ListDefinition list = [] {
        forms::ListDefinition l;
        l.window = kVoucherTypesWindow;
        l.caption = "凭证类别";
        l.title = "凭证类别";
        l.table = "pzlb";
        l.print_template = "pzlb.xls";  // printing checks no right
        l.right = "凭证类别";
        l.footer_at_load = false;  // the list has no totals
        return l;
    }();
    return list;
}

QWidget* make_voucher_types_window(session::WindowCatalog& catalog) {
    // The list is searched by nobody: its search button stays without an action.
    forms::ListHooks hooks = queries::list_window_hooks();
    hooks.search = nullptr;
    auto* window = new forms::ListWindow(catalog, voucher_types_list(), std::move(hooks));
    // A heading click orders the rows shown; the row chosen is the one modified or deleted.
    window->vsgrid1->set_heading_sort(true);
    window->load();
    return window;
}

}  // namespace morvantis::ledger
