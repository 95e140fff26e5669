#include "documents/internal/internal_windows.h"

#include "documents/internal/cost_adjustment_window.h"
#include "documents/internal/internal_document_window.h"
#include "kinds/document_kinds.h"
#include "shell/window_catalog.h"

namespace morvantis::documents {

void register_internal_windows(shell::WindowCatalog& catalog) {
    for (const kinds::DocumentKind& kind : kinds::document_kinds()) {
        if (!kind.internal) continue;
        catalog.add(
            kind.form,
            [&kind](shell::WindowCatalog& c) {
                auto* window = new InternalDocumentWindow(c, kind);
                window->open_without_document();
                return window;
            },
            shell::WindowKind::MaximizedChild);
    }
    catalog.add(kCostAdjustmentWindowName, [](shell::WindowCatalog& c) {
        auto* window = new CostAdjustmentWindow(c);
        window->load();
        return window;
    });
}

}  // namespace morvantis::documents
