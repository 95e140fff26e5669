/*
 * Describes table cnz for the list window, under the window name it is registered with; fields not
 * set here keep their defaults.
 */
#include "finance/registers/windows/cashier_journal.h"

namespace morvantis::finance {

forms::ListDefinition cashier_journal_list() {
    forms::ListDefinition list;
    list.window = kCashierJournalWindowName;
    list.caption = "出纳帐";
    list.title = "出纳帐";
    list.table = "cnz";
    list.print_right = "出纳帐打印";
    list.print_template = "cnz.xls";
    list.right = "出纳帐";
    return list;
}

}  // namespace morvantis::finance
