#pragma once
// The cost and trade-history lookups of the purchase order, stock-in and
// stock-out windows: for the goods of the current line, its stock and
// moving-average cost per warehouse, every stored line of it in the same
// kind of document, or every stored line of it with the document's own
// supplier or customer, shown in the read-only data list. Each lookup is a
// title and a select; the goods model and the partner code are bound.
#include <optional>
#include <string>

#include "documents/trade/trade_kinds.h"
#include "platform/db/value.h"

class QWidget;

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::documents {

struct TradeHistoryLookup {
    const char* title;           // followed by the goods model (and "/" and the partner)
    const char* select;          // the select list and table, without a where clause
    const char* partner_column;  // "" for the lookups of the goods alone
    const char* order_by;
};

const TradeHistoryLookup& trade_history_lookup(TradeHistory which);

struct TradeHistoryQuery {
    std::string title;
    std::string sql;
    db::Params params;
};

// The title and select of a lookup: the goods model trimmed, the partner
// code trimmed in the select and as stored in the title. nullopt when there
// is no goods model, or no partner for a partner lookup.
std::optional<TradeHistoryQuery> trade_history_query(TradeHistory which, const std::optional<std::string>& goods_model,
                                                     const std::optional<std::string>& partner_code = std::nullopt);

// The click of a lookup label: the goods model of the current line (nullopt
// without a current line or when it is null) and, for the partner lookups,
// the header record's partner code. Shows the data list modal when the
// select returns rows; true when something was shown. Nothing is shown,
// and no message, without a model, a partner or a matching row; a refused
// select is reported.
bool show_trade_history(session::LoginContext& context, TradeHistory which,
                        const std::optional<std::string>& goods_model,
                        const std::optional<std::string>& partner_code = std::nullopt, QWidget* parent = nullptr);

}  // namespace morvantis::documents
