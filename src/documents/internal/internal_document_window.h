#pragma once
// The window of the four internal stock documents: the damage (frmpsd), the
// assembly (frmzzd), the split (frmcfd) and the transfer (frmdbd), one
// design with the constants of each kind (its internal window facet,
// kinds/internal_facet.h). On the document framework's window it adds the
// goods of the lines taken from the stock of the document's warehouse (the
// typed code and the stock picker), the kind's save, the line delete, the
// tidy, printing, the settings, the query of the lines, the browse list,
// posting and unposting (after the access code) with the damage voucher,
// and on the split the lookup of the product among the warehouse's stock.
#include <string>

#include "forms/document_window.h"

namespace morvantis::kinds {
struct InternalWindow;
}

namespace morvantis::documents {

inline constexpr const char* kChooseWarehouseFirstMessage = "请先选择仓库！";

class InternalDocumentWindow : public forms::DocumentWindow {
    Q_OBJECT
public:
    // `kind` is a kind with an internal window facet.
    InternalDocumentWindow(session::WindowCatalog& catalog, const kinds::DocumentKind& kind, QWidget* parent = nullptr);

    // The buttons, each an operation of the window.
    bool save();
    void delete_line();
    void tidy();
    void post();
    void unpost();
    void print();
    void open_settings();
    void search_lines();
    void browse_documents();

    // The warehouse whose stock the lines' goods come from, trimmed.
    std::string stock_warehouse() const;

protected:
    void fill_line_from_code(const std::string& code) override;
    void open_goods_picker() override;
    void new_command() override;
    void header_lookup(int slot) override;

private:
    // The split's product field: the stock of the header's warehouse.
    void look_up_product(int slot);
    // The transfer's warehouses, both filled before it posts.
    bool has_posting_warehouses() const;

    const kinds::InternalWindow& internal_;
};

}  // namespace morvantis::documents
