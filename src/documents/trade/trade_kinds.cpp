/*
 * Builds the table of per-kind constants once, on the first lookup, and answers later lookups from
 * that same table. Each entry starts from its link captions, pull field and partner column, then
 * gets the switches in which the kind departs from the defaults of TradeSteps. The entries hold
 * string views of literals, so the views stay valid for the life of the program.
 */
#include "documents/trade/trade_kinds.h"

#include "documents/family_steps.h"

namespace morvantis::documents {

namespace {

// The links of a window: their captions and what each opens.
struct Links {
    std::string_view label2, label3, label4;
    TradeLink action2;
    TradeHistory goods_history, partner_history;
};

// Fills only what depends on the links and the header columns; the bool switches keep their false
// default until the caller sets them.
TradeSteps trade_steps_with(const Links& links, std::string_view pull_field, std::string_view partner_column) {
    TradeSteps steps;
    steps.label2 = links.label2;
    steps.label3 = links.label3;
    steps.label4 = links.label4;
    steps.action2 = links.action2;
    steps.goods_history = links.goods_history;
    steps.partner_history = links.partner_history;
    steps.pull_field = pull_field;
    steps.partner_column = partner_column;
    return steps;
}

FamilySteps<TradeSteps> make_trade_steps() {
    FamilySteps<TradeSteps> steps;
    steps["FRMCGD"] = trade_steps_with({"成本查询", "商品采购记录", "供方采购记录", TradeLink::CostQuery,
                                        TradeHistory::GoodsPurchases, TradeHistory::SupplierPurchases},
                                       "", "gysbm");
    TradeSteps stock_in = trade_steps_with({"调采购单", "商品进货记录", "供方进货记录", TradeLink::PullOrders,
                                            TradeHistory::GoodsReceipts, TradeHistory::SupplierReceipts},
                                           "CGDH", "gysbm");
    // The switches are set on the local value first, because the assignment to the map below
    // stores a copy.
    stock_in.unpost_asks_access_code = true;
    stock_in.rereads_lines_before_save = true;
    steps["FRMJCD"] = stock_in;
    // The empty Links leaves the captions empty, so this kind shows no links, and its action2
    // becomes None.
    TradeSteps sales_order = trade_steps_with({}, "", "");
    sales_order.saves_after_empty_delete = true;
    steps["FRMXSDJ"] = sales_order;
    TradeSteps stock_out = trade_steps_with({"调销售订单", "商品出仓记录", "客户出仓记录", TradeLink::PullOrders,
                                             TradeHistory::GoodsIssues, TradeHistory::CustomerIssues},
                                            "GDH", "khbm");
    stock_out.sale_lines = true;
    stock_out.batch_repost = true;
    stock_out.saves_after_empty_delete = true;
    steps["FRMCCD"] = stock_out;
    return steps;
}

}  // namespace

const TradeSteps* trade_steps(const kinds::DocumentKind& kind) {
    static const FamilySteps<TradeSteps> steps = make_trade_steps();
    return find_family_steps(steps, kinds::WindowFamily::Trade, kind);
}

}  // namespace morvantis::documents
