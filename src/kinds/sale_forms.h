#pragma once
// The sale form (`jhxs`) and settlement (`jsfs`) words of the stock-out, as
// its header and lines store them: the documents fill them, the reports that
// sum sales select by them.
namespace morvantis::kinds {

// The sale form of a plain sale (not reward goods, not a return).
inline constexpr const char* kNormalSale = "正常出库";
// The settlement of a sale on credit.
inline constexpr const char* kCreditSale = "赊销";

}  // namespace morvantis::kinds
