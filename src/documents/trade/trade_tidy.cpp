#include "documents/trade/trade_tidy.h"

#include "documents/trade/trade_kinds.h"
#include "forms/document_kinds.h"
#include "forms/document_numbering.h"
#include "platform/db/connection.h"

namespace morvantis::documents {

namespace {

// What counts as a line without goods differs by kind: the purchase order
// drops lines whose model is empty or blank (not null ones), the stock-in
// also needs no brand, the sales order and the stock-out drop every line
// that lacks a model or a brand.
std::string blank_line_condition(const TradeKind& trade) {
    if (trade.stock_out || trade.sales_order) return "xh is null or pp is null or trim(xh) = '' or trim(pp) = ''";
    return "trim(xh) = ''";
}

}  // namespace

void tidy_trade_documents(db::Connection& connection, const TradeKind& trade) {
    const forms::DocumentKind& kind = *trade.kind;
    const std::string lines = connection.quote_identifier(kind.lines_table);
    const std::string headers = connection.quote_identifier(kind.header_table);
    db::Transaction transaction(connection);
    connection.execute("delete from " + lines + " where " + blank_line_condition(trade));
    connection.execute("delete from " + headers + " where not exists (select 1 from " + lines + " where " + lines +
                       ".dh = " + headers + ".dh)");
    forms::rebuild_document_counters(connection, kind);
    transaction.commit();
}

}  // namespace morvantis::documents
