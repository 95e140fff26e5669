#pragma once
// What the four trade documents (purchase order, stock-in, sales order,
// stock-out) differ in beyond their document kind: the goods picker's tag,
// the lines table the query window lists, the signature line of the print,
// the links over the header, the pull and the posting.
#include <string>
#include <vector>

namespace morvantis::forms {
struct DocumentKind;
}

namespace morvantis::documents {

enum class TradeLink { None, CostQuery, PullOrders, GoodsHistory, PartnerHistory };

struct TradeKind {
    const forms::DocumentKind* kind;
    std::string caller_tag;   // the goods picker's opener tag
    std::string query_table;  // the lines table handed to the query window
    std::string signature;    // the signature line handed to the print
    // The three links of Frame3 (empty caption: no link).
    std::string label2, label3, label4;
    TradeLink action2 = TradeLink::None;
    // Posting: none for orders; stock-in receives, stock-out issues.
    bool posts = false;
    // The pull of orders: the pull field and the receiving lines table.
    std::string pull_field{};
    // The partner column of the header (the partner history).
    std::string partner_column{};
    bool stock_out = false;
    bool stock_in = false;
    bool sales_order = false;
};

const std::vector<TradeKind>& trade_kinds();
// By window name ("frmccd"), kind name ("出仓单") or header table; nullptr when none.
const TradeKind* find_trade_kind(const std::string& name);

inline constexpr const char* kSignatureGoods =
    "地区经理：         财务主管：         物流主管：         仓管：         业务员：         经手人：        ";
inline constexpr const char* kSignatureCustomer =
    "地区经理：         财务主管：         物流主管：         仓管：         客户：         经手人：        ";

}  // namespace morvantis::documents
