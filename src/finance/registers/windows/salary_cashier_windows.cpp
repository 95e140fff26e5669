/*
 * Registers the salary register and the cashier journal as factories that build the window, load
 * its rows and return it.
 */
#include "finance/registers/windows/salary_cashier_windows.h"

#include "forms/list_window.h"
#include "finance/registers/windows/cashier_journal.h"
#include "finance/registers/windows/salary_register_window.h"
#include "queries/windows/list_window_hooks.h"
#include "session/window_catalog.h"

namespace morvantis::finance {

void register_salary_cashier_windows(session::WindowCatalog& catalog) {
    catalog.add(kSalaryRegisterWindowName, [](session::WindowCatalog& c) {
        auto* window = new SalaryRegisterWindow(c);
        window->load();
        return window;
    });
    catalog.add(kCashierJournalWindowName, [](session::WindowCatalog& c) {
        // The journal needs no buttons of its own, so the plain list window with its definition is
        // enough.
        auto* window = new forms::ListWindow(c, cashier_journal_list(), queries::list_window_hooks());
        window->load();
        return window;
    });
}

}  // namespace morvantis::finance
