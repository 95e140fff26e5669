/*
 * Registers a factory for each day report window under its name. Each factory calls load() after
 * construction, since load() uses virtual methods that the derived class must already be there to
 * answer.
 */
#include "queries/windows/day_report_windows.h"

#include "queries/windows/cash_day_report_window.h"
#include "queries/windows/sales_day_report_window.h"
#include "session/window_catalog.h"

namespace morvantis::queries {

void register_day_report_windows(session::WindowCatalog& catalog) {
    catalog.add(kSalesDayReportWindowName, [](session::WindowCatalog& c) {
        auto* window = new SalesDayReportWindow(c);
        window->load();
        return window;
    });
    catalog.add(kCashDayReportWindowName, [](session::WindowCatalog& c) {
        auto* window = new CashDayReportWindow(c);
        window->load();
        return window;
    });
}

}  // namespace morvantis::queries
