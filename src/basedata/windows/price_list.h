#pragma once
// The price list's add as the add window's own writer (forms::AddWriter):
// store_price_list_rows (basedata/price_list.h) through the list's data
// control, which is read again when rows it showed were rolled back.
#include <string_view>

#include "basedata/price_list.h"
#include "forms/add_modify.h"

namespace morvantis::basedata {

forms::RecordWrite insert_price_list_rows(db::Connection* account_connection, const forms::HeaderValues& fields,
                                          ui::DataControl& target, std::string_view table_name);

}  // namespace morvantis::basedata
