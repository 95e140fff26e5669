/*
 * Turns a lookup, a goods model and perhaps a partner code into a titled select and shows its
 * rows. The fixed parts come from one table, the two codes are bound as parameters, and
 * trade_history_query joins them without touching the database. Only show_trade_history runs the
 * select and reports a failure.
 */
#include "documents/trade/windows/trade_history.h"

#include "common/text.h"
#include "platform/ui/messages.h"
#include "session/data_list_window.h"
#include "session/login_context.h"

namespace morvantis::documents {

// The enumerator's value is the index into the array, so the entries must stay in the order of
// TradeHistory, and a new lookup needs its entry at the matching place.
const TradeHistoryLookup& trade_history_lookup(TradeHistory which) {
    static const TradeHistoryLookup lookups[] = {
        {"成本查询：", "select ltrim(ck) as 仓库,xysl as 现有数量,xydj as 现有单价,xyje as 现有金额 from spdamx", "",
         "ck"},
        {"商品采购查询：",
         "select dh as 单号,gysbm as 供应商编码,gysmc as 供应商名称,sl as 数量,dj as 单价,je as 金额 from cgd2", "",
         "dh,gysbm"},
        {"供方采购查询：", "select dh as 单号,sl as 数量,dj as 单价,je as 金额 from cgd2", "gysbm", "dh"},
        {"商品进货查询：",
         "select dh as 单号,gysbm as 供应商编码,gysmc as 供应商名称,sl as 数量,dj as 单价,je as 金额 from JCD2", "",
         "dh,gysbm"},
        {"供方进货查询：", "select dh as 单号,sl as 数量,dj as 单价,je as 金额 from JCD2", "gysbm", "dh"},
        {"商品出仓查询：",
         "select dh as 单号,khbm as 客户编码,khmc as 客户名称,sl as 数量,dj as 单价,je as 金额 from CCD2", "",
         "dh,khbm"},
        {"客户采购查询：", "select dh as 单号,sl as 数量,dj as 单价,je as 金额 from CCD2", "khbm", "dh"},
    };
    return lookups[static_cast<int>(which)];
}

std::optional<TradeHistoryQuery> trade_history_query(TradeHistory which, const std::optional<std::string>& goods_model,
                                                     const std::optional<std::string>& partner_code) {
    const TradeHistoryLookup& lookup = trade_history_lookup(which);
    if (!goods_model) return std::nullopt;
    // An empty partner_column marks a lookup by goods alone; a partner code passed to it is
    // ignored.
    const bool by_partner = *lookup.partner_column != '\0';
    if (by_partner && !partner_code) return std::nullopt;

    TradeHistoryQuery query;
    const std::string model = trim(*goods_model);
    query.title = lookup.title + model;
    // For 供方采购查询 with model "A1 " and partner "G7" the select ends "from cgd2 where xh=? and
    // gysbm=? order by dh", the parameters are A1 and G7, and the title ends in "A1/G7".
    query.sql = std::string(lookup.select) + " where xh=?";
    query.params.emplace_back(model);
    if (by_partner) {
        query.title += "/" + *partner_code;
        query.sql += std::string(" and ") + lookup.partner_column + "=?";
        // Must be added after the model, because the parameters are matched to the question marks
        // by position.
        query.params.emplace_back(trim(*partner_code));
    }
    query.sql += std::string(" order by ") + lookup.order_by;
    return query;
}

// False covers both nothing shown and a failed select; only the failure gives a message.
bool show_trade_history(session::LoginContext& context, TradeHistory which, const std::optional<std::string>& goods_model,
                        const std::optional<std::string>& partner_code, QWidget* parent) {
    std::optional<TradeHistoryQuery> query = trade_history_query(which, goods_model, partner_code);
    if (!query) return false;
    try {
        return session::show_data_list(context, query->title, query->sql, query->params, parent);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("查询失败：") + e.what());
        return false;
    }
}

}  // namespace morvantis::documents
