#include "ledger/accounts/windows/voucher_types.h"

#include "basedata/basedata_list_window.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_button.h"
#include "session/window_catalog.h"

namespace morvantis::ledger {

const basedata::BaseDataList& voucher_types_list() {
    static const basedata::BaseDataList list = [] {
        basedata::BaseDataList l;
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
    auto* window = new basedata::BaseDataListWindow(catalog, voucher_types_list());
    // The list is searched by nobody: its search button stays without an action.
    QObject::disconnect(window->uc_search1, nullptr, window, nullptr);
    // A heading click orders the rows shown; the row chosen is the one modified or deleted.
    window->vsgrid1->set_heading_sort(true);
    window->load();
    return window;
}

}  // namespace morvantis::ledger
