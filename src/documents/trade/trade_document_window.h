#pragma once
// The window of the four trade documents: the purchase order (frmcgd), the
// stock-in (frmjcd), the sales order (frmxsdj) and the stock-out (frmccd),
// one design with the constants of each kind (its trade facet,
// kinds/trade_facet.h). On the document framework's
// window it adds the kind's save, the line delete, the tidy of the
// numbering, the goods lookup of the lines, the pull of orders into stock
// documents, the cost and history links, printing, the settings and the
// query of the lines, and on the stock documents posting, unposting and
// their vouchers; the stock-out also has the hidden batch re-post.
#include <optional>
#include <string>

#include "documents/trade/trade_history.h"
#include "documents/trade/trade_save.h"
#include "forms/document_window.h"
#include "kinds/trade_facet.h"

namespace morvantis::documents {

class TradeDocumentWindow : public forms::DocumentWindow {
    Q_OBJECT
public:
    // `kind` is a kind with a trade facet.
    TradeDocumentWindow(session::WindowCatalog& catalog, const kinds::DocumentKind& kind, QWidget* parent = nullptr);

    // The buttons and links, each an operation of the window.
    SaveOutcome save();
    void delete_line();
    void tidy();
    void post();
    void unpost();
    void pull_orders();
    void show_link(kinds::TradeLink link);
    void batch_repost();
    void print();
    void open_settings();
    void search_lines();
    void browse_documents();

protected:
    void fill_line_from_code(const std::string& code) override;
    void open_goods_picker() override;
    void new_command() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<TradeHistory> history_of(kinds::TradeLink link) const;

    const kinds::TradeWindow& trade_;
};

// Registers the window of every kind with a trade facet in the window catalogue.
void register_trade_windows(session::WindowCatalog& catalog);

}  // namespace morvantis::documents
