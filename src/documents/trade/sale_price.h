#pragma once
// The sale price a line of the stock-out starts with, by the rules of its
// settings row. No window: the sale lines' fill (windows/sale_line_fill.h)
// writes it into the line.
#include <optional>
#include <string>

#include "kinds/sale_forms.h"
#include "platform/db/connection.h"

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

// The customer's latest sale of the goods in the rows of the settings'
// source select `source_sql` (which has no where clause of its own), one row
// read: the line of the latest document, the last entered of it when the
// goods came twice. Parameters: the customer code, the goods model.
std::string latest_sale_select(const std::string& source_sql);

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
std::optional<DefaultPrice> default_stockout_price(db::Connection& connection, const std::string& document_name,
                                                   const std::string& customer_code, const std::string& issue_type,
                                                   const std::string& warehouse, const std::string& model);

// The one select default_stockout_price runs for the same values, for a
// caller that asks for its rows ahead (db::Connection::prefetch); nullopt
// when it runs none.
std::optional<db::Connection::BatchStatement> stockout_price_select(db::Connection& connection,
                                                                    const std::string& document_name,
                                                                    const std::string& customer_code,
                                                                    const std::string& issue_type,
                                                                    const std::string& warehouse,
                                                                    const std::string& model);

}  // namespace morvantis::documents
