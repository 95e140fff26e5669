/*
 * Registers a factory for each query and statistics window under its catalogue name, and brings a
 * given window to the front. The fixed-table dialogs and the day reports add their entries through
 * their own functions.
 */
#include "queries/windows/query_windows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include "platform/ui/window_frame.h"
#include "queries/windows/day_report_windows.h"
#include "queries/windows/query_result_window.h"
#include "queries/windows/query_window.h"
#include "queries/windows/statistics_dialogs.h"
#include "queries/windows/statistics_result_window.h"
#include "queries/windows/statistics_window.h"
#include "session/window_catalog.h"

namespace morvantis::queries {

void register_query_windows(session::WindowCatalog& catalog) {
    catalog.add(kQueryWindowName, [](session::WindowCatalog& c) { return new QueryWindow(c); });
    catalog.add(kQueryResultWindowName, [](session::WindowCatalog& c) { return new QueryResultWindow(c.context()); });
    catalog.add(kStatisticsWindowName, [](session::WindowCatalog& c) { return new StatisticsWindow(c); });
    catalog.add(kStatisticsResultWindowName,
                [](session::WindowCatalog& c) { return new StatisticsResultWindow(c.context()); });
    register_fixed_table_dialogs(catalog);
    register_day_report_windows(catalog);
}

void bring_window_to_front(QWidget* window) {
    QWidget* frame = ui::window_frame(window);
    if (!frame) return;
    // Shown before it is raised, so that a hidden frame comes back as well.
    frame->show();
    frame->raise();
    // A child window is activated through its MDI area; activateWindow() works on top-level
    // windows, so it serves frames outside an area.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    else
        frame->activateWindow();
}

}  // namespace morvantis::queries
