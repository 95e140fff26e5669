#pragma once
// The base-data list windows as data: one row per window with its caption,
// title, table, order, print right and template. One list-window class
// (BaseDataListWindow, the generic list window with the opening stock's
// system start and the price list's add) shows any of them.
#include <string_view>
#include <vector>

#include "forms/list_definition.h"

namespace morvantis::basedata {

struct BaseDataList : forms::ListDefinition {
    bool system_start = false;  // the opening stock: system start and un-start
    bool adds_per_goods_item = false;  // the price list: an add stores one row per matching goods item
};

// The fourteen lists, in menu order with the summaries and expense limits last.
const std::vector<BaseDataList>& basedata_lists();
// nullptr for a name that is no base-data list.
const BaseDataList* find_basedata_list(std::string_view window);

}  // namespace morvantis::basedata
