#pragma once
// The add of the price list (报价表, table BJB): one row per goods item
// that the add window's brand and model select, written through the list's
// recordset.
//
// Transactions and refusals: every row in one transaction, so that a row
// refused (a field that does not fit its column, a write guard) leaves none
// stored. An empty brand and model is refused before anything is read; no
// goods item matched stores nothing. Nothing is asked or shown.
#include <string_view>

#include "forms/records/header_values.h"
#include "forms/records/record_write.h"

namespace morvantis::db {
class Connection;
class PagedRecordset;
}  // namespace morvantis::db

namespace morvantis::basedata {

inline constexpr const char* kNoBrandOrModelMessage = "品牌和型号不能都为空!";
inline constexpr const char* kNoGoodsMatchedMessage = "没有找到符合品牌和型号的商品,没有保存任何记录。";

// What the add stored, and whether the list may show rows that were rolled
// back (a failure after the first row was added to it): then it is to be
// read again.
struct PriceListWrite {
    forms::RecordWrite write;
    bool list_to_reread = false;
};

// The add window's brand and model fields (the shown rows of `table_name`
// whose column is PP and XH) select the goods items of `spda` (both given:
// exactly that item; one given: a LIKE pattern as typed) and one row is
// stored per item, with the item's brand and model and the window's other
// values (`fields`, field i the i-th shown row). The rows are written
// through `list`'s connection, else through `account_connection` (null when
// none is open).
PriceListWrite store_price_list_rows(db::Connection* account_connection, const forms::HeaderValues& fields,
                                     db::PagedRecordset& list, std::string_view table_name);

}  // namespace morvantis::basedata
