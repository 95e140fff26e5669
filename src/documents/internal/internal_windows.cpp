/*
 * Enters the internal document windows and the cost adjustment list in the window catalog. The
 * cost adjustment entry loads its list before it returns the window, so the opener gets it ready
 * to show.
 */
#include "documents/internal/internal_windows.h"

#include "documents/internal/cost_adjustment_window.h"
#include "documents/business_document_window.h"
#include "documents/internal/internal_family.h"
#include "kinds/window_facet.h"
#include "session/window_catalog.h"

namespace morvantis::documents {

void register_internal_windows(session::WindowCatalog& catalog) {
    register_document_windows(catalog, kinds::WindowFamily::Internal, internal_family());
    catalog.add(kCostAdjustmentWindowName, [](session::WindowCatalog& c) {
        auto* window = new CostAdjustmentWindow(c);
        window->load();
        return window;
    });
}

}  // namespace morvantis::documents
