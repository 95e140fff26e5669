#pragma once
// The add of the price list (报价表, table BJB): one row per goods item
// that the window's brand and model select, the add window's own write for
// that list (forms::AddWriter).
#include <string_view>

#include "forms/add_modify.h"

namespace morvantis::basedata {

inline constexpr const char* kNoBrandOrModelMessage = "品牌和型号不能都为空!";
inline constexpr const char* kNoGoodsMatchedMessage = "没有找到符合品牌和型号的商品,没有保存任何记录。";

// The window's brand and model fields (the shown rows of `table_name` whose
// column is PP and XH) select the goods items of `spda` (both given:
// exactly that item; one given: a LIKE pattern as typed) and one row is
// stored per item, with the item's brand and model and the window's other
// values, all in one transaction. Refuses an empty brand and model, and says
// so when no goods item matched; nothing is stored then.
// `fields` are the add window's fields; the rows are written through
// `target`'s connection, else through `account_connection`.
forms::RecordWrite insert_price_list_rows(db::Connection* account_connection, const forms::HeaderValues& fields,
                                          ui::DataControl& target, std::string_view table_name);

}  // namespace morvantis::basedata
