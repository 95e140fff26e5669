/*
 * Describes table cnz as a list for the generic list window, with its print right kept apart from
 * its general right.
 */
#include "finance/registers/cashier_journal.h"

namespace morvantis::finance {

basedata::BaseDataList cashier_journal_list() {
    basedata::BaseDataList list;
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
