#pragma once
// The sale lines of the stock-out: a typed goods code fills the line from
// the goods master as every document's does (forms/goods_fill.h), except
// that a blank value writes an empty text, the kept issue cost starts at 0
// and the sale price is the default of the stock-out settings
// (documents/trade/sale_price.h).
#include <string>

#include "documents/trade/sale_price.h"
#include "forms/goods_fill.h"

namespace morvantis::documents {

// The sale line's fill: the copy of fill_line_from_goods, except that a
// blank value writes an empty text; then "成本单价" := 0 and the default sale
// price (when there is one) into its column; the line is stored once. The
// line counts as filled whatever the price rules found.
forms::FillOutcome fill_stockout_line_from_goods(session::LoginContext& context, rules::LineHost& line,
                                                 const std::string& document_name, const std::string& customer_code,
                                                 const std::string& issue_type, const std::string& warehouse,
                                                 const forms::GoodsQuery& query,
                                                 forms::CodeEntry entry = forms::CodeEntry::Enter);

}  // namespace morvantis::documents
