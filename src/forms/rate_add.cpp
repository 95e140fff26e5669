/*
 * Describes the rate variant of the add window and fills its fields from a goods item when a model
 * is entered. The filling matches fields by trimmed caption, so it works for whatever order the
 * form lays them out in. Goods values come from one query up front, stock values from a query per
 * stock field.
 */
#include "forms/rate_add.h"

#include <array>
#include <utility>

#include "common/text.h"
#include "platform/db/connection.h"
#include "rules/field_rules.h"
#include "rules/rule_host.h"

namespace morvantis::forms {

namespace {

// The goods fields by caption, with their column of `spda` in the select's order.
constexpr std::array<const char*, 9> kGoodsCaptions{"品牌", "型号", "规格", "级别", "色号",
                                                    "单位", "供应商", "库存上限", "库存下限"};
// The columns stand in the order of kGoodsCaptions and are read by position: caption 2, 规格, takes
// column 2, gg. A change to one list needs the same change in the other.
constexpr const char* kGoodsSelect = "select pp, xh, gg, jb, sh, dw, gys, kcsx, kcxx from spda where xh=?";

// The stock fields by caption, with their column of `spdamx`.
constexpr std::array<std::pair<const char*, const char*>, 2> kStockFields{{{"原加权价", "xydj"}, {"现有数量", "xysl"}}};

// The loop does not stop at a match, so with several such fields the last one counts, even if it
// is empty.
std::string warehouse_of(const rules::RuleHost& form) {
    std::string warehouse;
    for (int k = 0; k < form.field_count(); ++k)
        if (trim(form.field_caption(k)) == kWarehouseCaption) warehouse = trim(form.field_text(k));
    return warehouse;
}

}  // namespace

AddVariant rate_add_variant() {
    AddVariant variant;
    variant.window_name = kRateAddWindowName;
    variant.save_mask = rules::masks::kRateAddSave;
    variant.composite_key_check = false;
    variant.enter_fills_goods = true;
    variant.escape_cancels = false;
    return variant;
}

// Returns before touching any field when the caption or the model does not match, so a false
// result leaves the form unchanged. If several goods items share the model, the first row returned
// is used.
bool fill_goods_from_model(db::Connection& connection, rules::RuleHost& form, int field) {
    if (field < 0 || field >= form.field_count() || trim(form.field_caption(field)) != kModelCaption) return false;
    const std::string model = trim(form.field_text(field));
    db::ResultSet goods = connection.query(kGoodsSelect, {model});
    if (goods.rows.empty()) return false;
    const db::Row& item = goods.rows.front();
    const std::string warehouse = warehouse_of(form);

    // The column name can be joined into the SQL because it comes from kStockFields; model and
    // warehouse are bound as parameters. A form without stock fields never runs this query.
    auto stock_value = [&](const char* column) -> std::string {
        db::ResultSet stock =
            connection.query(std::string("select ") + column + " from spdamx where xh=? and ck=?", {model, warehouse});
        if (stock.rows.empty() || stock.rows.front().at(0).is_null()) return "0";
        return stock.rows.front().at(0).text();
    };
    for (int k = 0; k < form.field_count(); ++k) {
        const std::string caption = trim(form.field_caption(k));
        for (std::size_t c = 0; c < kGoodsCaptions.size(); ++c)
            if (caption == kGoodsCaptions[c] && !item.at(c).is_null()) form.set_field_text(k, item.at(c).text());
        for (const auto& [stock_caption, column] : kStockFields)
            if (caption == stock_caption) form.set_field_text(k, stock_value(column));
    }
    return true;
}

}  // namespace morvantis::forms
