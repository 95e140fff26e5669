#pragma once
// The one window of every business document kind: on the document
// framework's window it wires the buttons every kind shares (save, line
// delete, tidy, post and unpost on the kinds that post, print, settings,
// the query of the lines, the browse list, new) and runs them on the kind's
// window facet; what a family does its own way (the goods of the lines, the
// goods picker, its save, its links and hidden commands, its header
// lookups, its checks before posting) it asks the family
// (document_family.h) it was opened with.
#include <string>

#include "documents/save_outcome.h"
#include "forms/document_window.h"

namespace morvantis::kinds {
enum class WindowFamily;
}

namespace morvantis::documents {

class DocumentFamily;

class BusinessDocumentWindow : public forms::DocumentWindow {
    Q_OBJECT
public:
    BusinessDocumentWindow(session::WindowCatalog& catalog, const kinds::DocumentKind& kind,
                           const DocumentFamily& family, QWidget* parent = nullptr);

    // The buttons, each an operation of the window.
    SaveOutcome save();
    void delete_line();
    void tidy();
    void post();
    void unpost();
    void print();
    void open_settings();
    void search_lines();
    void browse_documents();

    // For the family's steps.
    session::WindowCatalog& catalog() { return catalog_; }
    using forms::DocumentWindow::after_lines_bound;

protected:
    bool fill_line_from_code(const std::string& code, forms::CodeEntry entry) override;
    void prefetch_code_reads(const std::string& code) override;
    void open_goods_picker() override;
    void new_command() override;
    void header_lookup(int slot) override;
    bool save_for_close() override { return save() != SaveOutcome::Refused; }

private:
    const DocumentFamily& family_;
};

// Registers the window of every kind whose window facet names `family_kind`
// in the window catalogue, each opened with `family` and no document.
void register_document_windows(session::WindowCatalog& catalog, kinds::WindowFamily family_kind,
                               const DocumentFamily& family);

}  // namespace morvantis::documents
