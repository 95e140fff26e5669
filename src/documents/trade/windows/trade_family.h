#pragma once
// The trade family of the business document window: the purchase order
// (frmcgd), the stock-in (frmjcd), the sales order (frmxsdj) and the
// stock-out (frmccd), with the constants of each kind (trade_kinds.h). It
// adds to the one window the goods lookup of the lines (as sales on the
// stock-out), the pull of orders into stock documents, the cost and history
// links, the kind's save, and the stock-out's hidden batch re-post.
#include "documents/trade/trade_kinds.h"

namespace morvantis::session {
class WindowCatalog;
}

namespace morvantis::documents {

class BusinessDocumentWindow;
class DocumentFamily;

const DocumentFamily& trade_family();

// The commands of the links and the thin line, on a window of the family.
void pull_orders(BusinessDocumentWindow& window);
void show_trade_link(BusinessDocumentWindow& window, TradeLink link);
void batch_repost(BusinessDocumentWindow& window);

// Registers the window of every trade kind in the window catalogue.
void register_trade_windows(session::WindowCatalog& catalog);

}  // namespace morvantis::documents
