/*
 * Gives the window catalogue a factory for each query window; the query window receives the
 * catalogue itself, the result window only its context.
 */
#include "queries/query_windows.h"

#include "queries/query_result_window.h"
#include "queries/query_window.h"
#include "shell/window_catalog.h"

namespace morvantis::queries {

void register_query_windows(shell::WindowCatalog& catalog) {
    catalog.add(kQueryWindowName, [](shell::WindowCatalog& c) { return new QueryWindow(c); });
    catalog.add(kQueryResultWindowName, [](shell::WindowCatalog& c) { return new QueryResultWindow(c.context()); });
}

}  // namespace morvantis::queries
