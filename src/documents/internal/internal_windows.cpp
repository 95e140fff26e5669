#include "documents/internal/internal_windows.h"

#include "documents/internal/cost_adjustment_window.h"
#include "documents/internal/internal_document_window.h"
#include "kinds/document_kinds.h"
#include "session/window_catalog.h"

namespace morvantis::documents {

void register_internal_windows(session::WindowCatalog& catalog) {
    for (const kinds::DocumentKind& kind : kinds::document_kinds()) {
        if (!kind.internal) continue;
        catalog.add(
            kind.form,
            [&kind](session::WindowCatalog& c) {
                auto* window = new InternalDocumentWindow(c, kind);
                window->open_without_document();
                return window;
            },
            session::WindowKind::MaximizedChild);
    }
    catalog.add(kCostAdjustmentWindowName, [](session::WindowCatalog& c) {
        auto* window = new CostAdjustmentWindow(c);
        window->load();
        return window;
    });
}

}  // namespace morvantis::documents
