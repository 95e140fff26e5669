#pragma once
// The trade family's constants of each of its kinds: what the purchase
// order, the stock-in, the sales order and the stock-out do differently in
// the one business document window, beyond the window facet every kind has.
#include <string_view>

namespace morvantis::kinds {
struct DocumentKind;
}

namespace morvantis::documents {

// What a link over the header opens.
enum class TradeLink { None, CostQuery, PullOrders, GoodsHistory, PartnerHistory };

// The cost and trade-history lookups of the links.
enum class TradeHistory {
    Cost,               // 成本查询 (purchase order)
    GoodsPurchases,     // 商品采购记录 (purchase order)
    SupplierPurchases,  // 供方采购记录 (purchase order; supplier gysbm)
    GoodsReceipts,      // 商品进货记录 (stock-in)
    SupplierReceipts,   // 供方进货记录 (stock-in; supplier gysbm)
    GoodsIssues,        // 商品出仓记录 (stock-out)
    CustomerIssues,     // 客户出仓记录 (stock-out; customer khbm)
};

struct TradeSteps {
    // The three links of Frame3 (empty caption: no link) and what the first opens.
    std::string_view label2, label3, label4;
    TradeLink action2 = TradeLink::None;
    // What the goods and the partner link show.
    TradeHistory goods_history = TradeHistory::GoodsPurchases;
    TradeHistory partner_history = TradeHistory::SupplierPurchases;
    // The pull of orders: the header's pull field.
    std::string_view pull_field{};
    // The partner column of the header (the partner history).
    std::string_view partner_column{};
    // Lines entered as sales: a typed code takes the sale price of the
    // settings, the goods picker wants the warehouse first outside a normal
    // sale, the new command shows the stored lines again first.
    bool sale_lines = false;
    // The thin line above the buttons starts the batch re-post.
    bool batch_repost = false;
    // The unpost button asks the access code first.
    bool unpost_asks_access_code = false;
    // The save shows the stored lines again before it starts.
    bool rereads_lines_before_save = false;
    // The line delete saves the document also when there was no line to delete.
    bool saves_after_empty_delete = false;
};

// The trade steps of `kind`; nullptr for a kind outside the trade family.
const TradeSteps* trade_steps(const kinds::DocumentKind& kind);

}  // namespace morvantis::documents
