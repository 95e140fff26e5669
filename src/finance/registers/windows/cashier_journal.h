#pragma once
// frmCNZ, the cashier journal: one row per cash movement in `cnz` (date,
// category, amount), kept in the list window of the base data as it is: add,
// modify, delete and search through the generic windows, the footer over the
// rows listed, and the list printed under the right 出纳帐打印 with no total
// line. It has no posting and no voucher; the cash day report reads it. Its
// categories and what each counts as are kinds/cash_categories.h's.
#include "forms/list_definition.h"

namespace morvantis::finance {

inline constexpr const char* kCashierJournalWindowName = "frmCNZ";

// The list's row of the base-data list pattern.
forms::ListDefinition cashier_journal_list();

}  // namespace morvantis::finance
