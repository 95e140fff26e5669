#pragma once
// The window of the four trade documents: the purchase order (frmcgd), the
// stock-in (frmjcd), the sales order (frmxsdj) and the stock-out (frmccd),
// one design with the constants of each kind. On the document framework's
// window it adds the kind's save, the line delete, the tidy of the
// numbering, the goods lookup of the lines, the pull of orders into stock
// documents, the cost and history links, printing, the settings and the
// query of the lines, and on the stock documents posting, unposting and
// their vouchers; the stock-out also has the hidden batch re-post.
#include <string>

#include <optional>

#include "documents/trade/trade_history.h"
#include "documents/trade/trade_kinds.h"
#include "documents/trade/trade_save.h"
#include "forms/document_window.h"

namespace morvantis::documents {

class TradeDocumentWindow : public forms::DocumentWindow {
    Q_OBJECT
public:
    TradeDocumentWindow(shell::WindowCatalog& catalog, const TradeKind& trade, QWidget* parent = nullptr);

    const TradeKind& trade() const { return trade_; }

    // The buttons and links, each an operation of the window.
    SaveOutcome save();
    void delete_line();
    void tidy();
    void post();
    void unpost();
    void pull_orders();
    void show_link(TradeLink link);
    void batch_repost();
    void print();
    void open_settings();
    void search_lines();
    void browse_documents();

    // The stock-out hides its cost column (grid column 10) from the operator.
    static constexpr int kStockOutCostColumn = 9;

protected:
    bool locks_posted_lines() const override { return trade_.posts; }
    void fill_line_from_code(const std::string& code) override;
    void open_goods_picker() override;
    void after_lines_bound() override;
    void new_command() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<TradeHistory> history_of(TradeLink link) const;

    const TradeKind& trade_;
};

// Registers the four windows in the shell's window catalogue.
void register_trade_windows(shell::WindowCatalog& catalog);

}  // namespace morvantis::documents
