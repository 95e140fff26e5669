#pragma once
// The sale lines of the stock-out: a typed goods code fills the line from
// the goods master as every document's does (forms/goods_fill.h), except
// that a blank value writes an empty text, the kept issue cost starts at 0
// and the sale price is the default of the stock-out settings.
#include <optional>
#include <string>

#include "forms/goods_fill.h"
#include "kinds/sale_forms.h"
#include "platform/db/value.h"

namespace morvantis::documents {

// The sale form of a plain sale: the one whose price comes from the settings' source.
inline constexpr const char* kNormalSale = kinds::kNormalSale;
inline constexpr const char* kHistoryPriceSource = "历史记录";
inline constexpr const char* kPriceListSource = "客户报价表";

// The sale price that a line of goods `model` starts with, and the caption
// of the line column that takes it.
struct DefaultPrice {
    std::string caption;
    db::Value price;
};

// The price rules of the settings row `document_name` ("出仓单"):
//   sale form "正常出库", source (`xsjg`) "历史记录": the customer's latest
//     sale of the goods (latest_sale_select), column `djfield`;
//   sale form "正常出库", source "客户报价表": the customer's price list
//     BJB, the row entered last for the customer and goods, column `djfield`;
//   sale form "正常出库", any other source: none;
//   any other sale form: the moving-average cost `xydj` of the goods in
//     `warehouse`, when the settings row exists and the cost is a number.
// The price goes into the line column captioned `djcaption`. nullopt when
// there is none (no settings row, no source row, a null price, an empty
// caption). Throws db::DbError when a source query is refused.
// The customer's latest sale of the goods in the rows of the settings'
// source select `source_sql` (which has no where clause of its own), one row
// read: the line of the latest document, the last entered of it when the
// goods came twice. Parameters: the customer code, the goods model.
std::string latest_sale_select(const std::string& source_sql);

std::optional<DefaultPrice> default_stockout_price(db::Connection& connection, const std::string& document_name,
                                                   const std::string& customer_code, const std::string& issue_type,
                                                   const std::string& warehouse, const std::string& model);

// The sale line's fill: the copy of fill_line_from_goods, except that a
// blank value writes an empty text; then "成本单价" := 0 and the default sale
// price (when there is one) into its column; the line is stored once. The
// line counts as filled whatever the price rules found.
forms::FillOutcome fill_stockout_line_from_goods(session::LoginContext& context, rules::LineHost& line,
                                                 const std::string& document_name, const std::string& customer_code,
                                                 const std::string& issue_type, const std::string& warehouse,
                                                 const forms::GoodsQuery& query);

}  // namespace morvantis::documents
