#include "documents/trade/trade_kinds.h"

#include "forms/document_kinds.h"

namespace morvantis::documents {

const std::vector<TradeKind>& trade_kinds() {
    static const std::vector<TradeKind> kinds = [] {
        std::vector<TradeKind> k;
        TradeKind purchase{forms::find_document_kind("采购单"), "frmcgd", "cgd2", kSignatureGoods, "成本查询",
                           "商品采购记录", "供方采购记录"};
        purchase.action2 = TradeLink::CostQuery;
        purchase.partner_column = "gysbm";
        k.push_back(purchase);
        TradeKind stock_in{forms::find_document_kind("进仓单"), "frmJCD", "JCD2", kSignatureGoods, "调采购单",
                           "商品进货记录", "供方进货记录"};
        stock_in.action2 = TradeLink::PullOrders;
        stock_in.posts = true;
        stock_in.pull_field = "CGDH";
        stock_in.partner_column = "gysbm";
        stock_in.stock_in = true;
        k.push_back(stock_in);
        TradeKind sales{forms::find_document_kind("销售订单"), "frmxsdj", "XSDJ2", kSignatureCustomer, "", "", ""};
        sales.sales_order = true;
        k.push_back(sales);
        TradeKind stock_out{forms::find_document_kind("出仓单"), "frmCCD", "CCD2", kSignatureCustomer,
                            "调销售订单", "商品出仓记录", "客户出仓记录"};
        stock_out.action2 = TradeLink::PullOrders;
        stock_out.posts = true;
        stock_out.pull_field = "GDH";
        stock_out.partner_column = "khbm";
        stock_out.stock_out = true;
        k.push_back(stock_out);
        return k;
    }();
    return kinds;
}

const TradeKind* find_trade_kind(const std::string& name) {
    const forms::DocumentKind* kind = forms::find_document_kind(name);
    if (!kind) return nullptr;
    for (auto& trade : trade_kinds())
        if (trade.kind == kind) return &trade;
    return nullptr;
}

}  // namespace morvantis::documents
