/*
 * Fills the window catalogue it is given by passing the same reference through one registration
 * call per window group, one after the other. The function returns nothing and keeps no state, so
 * the catalogue is its whole result.
 */
#include "orvexa/program_windows.h"

#include "admin/windows/admin_windows.h"
#include "basedata/windows/basedata_windows.h"
#include "documents/internal/windows/internal_windows.h"
#include "documents/trade/windows/trade_family.h"
#include "finance/finance_windows.h"
#include "inventory/stock_count_posting.h"
#include "inventory/stock_count_row_guard.h"
#include "inventory/windows/inventory_windows.h"
#include "inventory/windows/stock_count_windows.h"
#include "ledger/accounts/windows/account_windows.h"
#include "ledger/close/windows/close_windows.h"
#include "ledger/statements/windows/statement_windows.h"
#include "ledger/vouchers/windows/voucher_windows.h"
#include "periodclose/windows/periodclose_windows.h"
#include "queries/windows/query_windows.h"
#include "shell/shell_windows.h"

namespace morvantis::orvexa {

// The client's main passes this function by address to DesktopStartupWindows, so a change of its
// parameter or return type must also fit there.
void register_program_windows(session::WindowCatalog& catalog) {
    // No call reports a result and nothing is caught here: an exception from one registration
    // leaves the later ones unmade and goes on to the caller.
    shell::register_shell_windows(catalog);
    basedata::register_basedata_windows(catalog);
    queries::register_query_windows(catalog);
    documents::register_trade_windows(catalog);
    documents::register_internal_windows(catalog);
    ledger::register_account_windows(catalog);
    ledger::register_voucher_windows(catalog);
    ledger::register_ledger_close_windows(catalog);
    // The report settings show the count sheet, whose posted rows the stock
    // count holds.
    ledger::statements::register_statement_windows(
        catalog, {inventory::kStockCountTable, inventory::stock_count_row_posted, inventory::kPostedRowMessage,
                  inventory::posted_count_row_guard()});
    // The test, message and guard for posted count rows given to the statement windows above come
    // from this same subsystem, so their rule is changed in inventory, not in ledger.
    inventory::register_stock_count_windows(catalog);
    inventory::register_inventory_windows(catalog);
    finance::register_finance_windows(catalog);
    periodclose::register_periodclose_windows(catalog);
    admin::register_admin_windows(catalog);
    // A new subsystem adds the one line of its registration here.
}

}  // namespace morvantis::orvexa
