#pragma once
// The rate add window `ADDfll` ("新增窗口"): the generic add window over a
// rate table with the rate mask "1110001", no composite-key check and no
// meaning for Esc. Enter in the field captioned 型号 fills the goods fields
// from that goods item and its stock in the warehouse of the field captioned
// 仓库, in place of the typed-text lookup. The rows are stored by the list's
// own writer, one per matching goods item, and after a save the list window
// reads all its rate lists again (ListCaller::records_added).
//
//   forms::open_add_window(context, tab, window, "gysfll", forms::rate_add_variant());
#include "forms/add_modify.h"

namespace morvantis::rules {
class RuleHost;
}

namespace morvantis::forms {

inline constexpr const char* kRateAddWindowName = "ADDfll";
inline constexpr const char* kModelCaption = "型号";
inline constexpr const char* kWarehouseCaption = "仓库";

AddVariant rate_add_variant();

// Enter in field `field` (from 0) of the rate add window: nothing unless its
// trimmed caption is 型号 and a goods item of `spda` has its trimmed text as
// model. Then every field by its trimmed caption: 品牌, 型号, 规格, 级别, 色号,
// 单位, 供应商, 库存上限 and 库存下限 take the goods item's value (a NULL leaves
// the field as it is); 原加权价 and 现有数量 take `xydj` and `xysl` of the
// item's stock row in the warehouse of the last field captioned 仓库 (empty
// without one), "0" without such a row or when the value is NULL. Other
// fields are left alone. True when a goods item was found. Reads only;
// throws db::DbError.
bool fill_goods_from_model(db::Connection& connection, rules::RuleHost& form, int field);

}  // namespace morvantis::forms
