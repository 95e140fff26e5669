#pragma once
// Filling a document line from the record that its key names: the goods
// model (or, on the expense documents, the account code) finds one record
// through the goods query of the line layout, and the record's columns are
// copied by position into the current line: the record's first column into
// the line's first column, and so on.
//
// The goods query is the `xzfieldname` of the layout row of the key column,
// a select that ends in a where clause ("... from spda where 1=1"); the key
// conditions are appended to it as " and xh=?" (" and ck=?", " and ccode=?")
// with the values bound, so nothing typed becomes SQL text.
//
//   auto query = forms::goods_query(connection, "ADDJCD2", "型号", {{"xh", forms::typed_code(text)}});
//   if (query) forms::fill_line_from_goods(context, *window.lines(), *query);
//
// The stock-out line additionally gets its cost price cleared and its sale
// price defaulted from the stock-out settings (see default_stockout_price).
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/value.h"

namespace morvantis::db {
class Connection;
}
namespace morvantis::rules {
class LineHost;
}
namespace morvantis::shell {
struct LoginContext;
}

namespace morvantis::forms {

inline constexpr const char* kGoodsNotFoundMessage = "输入无效，请确认数据的正确性！";
// The issue type of a plain sale: the one whose price comes from the settings' source.
inline constexpr const char* kNormalIssueType = "正常出库";
inline constexpr const char* kHistoryPriceSource = "历史记录";
inline constexpr const char* kPriceListSource = "客户报价表";
// The stock-out line column that posting fills with the moving-average cost.
inline constexpr const char* kCostPriceCaption = "成本单价";

// One key condition of a goods query: a column of the query's table (a plain
// name fixed by the caller, never typed) and the value it must equal.
struct KeyCondition {
    std::string column;
    std::string value;
};

struct GoodsQuery {
    std::string sql;
    db::Params params;
};

// A code as the operator typed it, as it is looked up: trimmed, upper case.
std::string typed_code(std::string_view text);

// The goods query of layout `line_layout` for the key column captioned
// `key_caption` (the first such row in `xh` order), with the conditions
// appended in order. nullopt when the layout has no such row or the row
// holds no query. Throws FormsError for a condition column that is not a
// plain name.
std::optional<GoodsQuery> goods_query(db::Connection& connection, std::string_view line_layout,
                                      std::string_view key_caption, const std::vector<KeyCondition>& keys);

enum class FillOutcome {
    Filled,    // the record was found and the line written
    NotFound,  // the query found nothing: "输入无效，请确认数据的正确性！" was shown, the line untouched
    NoLine,    // the window has no current line: nothing was read or shown
    Failed,    // the database refused the query or the line: shown, the line as it was
};

// Further line values written with the copy, by the line column's caption.
using LineAssignments = std::vector<std::pair<std::string, db::Value>>;

// Copies the first record of `query` into the current line: a null value
// leaves the line column as it is, a blank one writes two blanks, any other
// the value's text trimmed and in upper case (numbers as they are). Columns
// of the record past the line's last column are left out. `also` is then
// assigned (a caption the line lacks is skipped) and the line is stored once.
// Sets `goods_found` to whether the line was filled.
FillOutcome fill_line_from_goods(shell::LoginContext& context, rules::LineHost& line, const GoodsQuery& query,
                                 const LineAssignments& also = {});

// The sale price that a stock-out line of goods `model` starts with, and
// the caption of the line column that takes it.
struct DefaultPrice {
    std::string caption;
    db::Value price;
};

// The price rules of the stock-out settings row `document_name` ("出仓单"):
//   issue type "正常出库", source (`xsjg`) "历史记录": the customer's latest
//     sale of the goods, `xsjgsql` + " where khbm=? and xh=? order by dh",
//     last row, column `djfield`;
//   issue type "正常出库", source "客户报价表": the customer's price list
//     BJB, last row for the customer and goods, column `djfield`;
//   issue type "正常出库", any other source: none;
//   any other issue type: the moving-average cost `xydj` of the goods in
//     `warehouse`, when the settings row exists and the cost is a number.
// The price goes into the line column captioned `djcaption`. nullopt when
// there is none (no settings row, no source row, a null price, an empty
// caption). Throws db::DbError when a source query is refused.
std::optional<DefaultPrice> default_stockout_price(db::Connection& connection, const std::string& document_name,
                                                   const std::string& customer_code, const std::string& issue_type,
                                                   const std::string& warehouse, const std::string& model);

// The stock-out line's fill: the copy of fill_line_from_goods, except that
// a blank value writes an empty text; then "成本单价" := 0 and the default
// sale price (when there is one) into its column; the line is stored once.
// The line counts as filled whatever the price rules found.
FillOutcome fill_stockout_line_from_goods(shell::LoginContext& context, rules::LineHost& line,
                                          const std::string& document_name, const std::string& customer_code,
                                          const std::string& issue_type, const std::string& warehouse,
                                          const GoodsQuery& query);

// The line field whose caption (trimmed) is `caption`, -1 when none.
int line_field_by_caption(rules::LineHost& line, std::string_view caption);

}  // namespace morvantis::forms
