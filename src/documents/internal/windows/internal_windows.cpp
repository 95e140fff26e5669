/*
 * Fills the window catalogue: the internal kinds go through the shared registration with their
 * family, and the cost adjustment list gets its own factory.
 */
#include "documents/internal/windows/internal_windows.h"

#include "documents/internal/windows/cost_adjustment_window.h"
#include "documents/windows/business_document_window.h"
#include "documents/internal/windows/internal_family.h"
#include "kinds/window_facet.h"
#include "session/window_catalog.h"

namespace morvantis::documents {

void register_internal_windows(session::WindowCatalog& catalog) {
    register_document_windows(catalog, kinds::WindowFamily::Internal, internal_family());
    // The factory captures nothing, so it holds no reference to this call's catalogue.
    catalog.add(kCostAdjustmentWindowName, [](session::WindowCatalog& c) {
        auto* window = new CostAdjustmentWindow(c);
        window->load();
        return window;
    });
}

}  // namespace morvantis::documents
