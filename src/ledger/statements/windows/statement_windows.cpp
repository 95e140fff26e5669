/*
 * Hands the catalogue one factory for each of three windows, so a window is built when its factory
 * is called, not at registration. Each factory creates its window with new, runs load() on the
 * finished object and returns the pointer.
 */
#include "ledger/statements/windows/statement_windows.h"

#include "ledger/statements/windows/formula_items_window.h"
#include "ledger/statements/windows/report_settings_window.h"
#include "ledger/statements/windows/report_window.h"
#include "session/window_catalog.h"

namespace morvantis::ledger::statements {

void register_statement_windows(session::WindowCatalog& catalog, HeldRows count_rows) {
    catalog.add(kReportWindowName, [](session::WindowCatalog& c) {
        auto* window = new ReportWindow(c);
        window->load();
        return window;
    });
    catalog.add(
        kReportSettingsWindowName,
        [count_rows](session::WindowCatalog& c) {
            auto* window = new ReportSettingsWindow(c, count_rows);
            window->load();
            return window;
        },
        session::WindowKind::TopLevel);
    catalog.add(
        kFormulaItemsWindowName,
        [](session::WindowCatalog& c) {
            auto* window = new FormulaItemsWindow(c);
            window->load();
            return window;
        },
        session::WindowKind::Modal);
}

}  // namespace morvantis::ledger::statements
