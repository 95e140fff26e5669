#pragma once
// The save of a trade document as its save button, its line delete and its
// post run it: the header field rules, then in one transaction the lines
// rewritten as the kind requires (a return's quantities made negative and
// its amounts recomputed, the stock-out's cost prices cleared, blank lines
// removed), the header totals from the stored lines, the header record and
// the header fields copied into the lines. A refused save changes nothing.
//
// The stock-out save also enforces the department's minimum sale price on a
// normal sale and checks every line of a stock-out against the stock of the
// header warehouse: a price below the floor refuses the save; a shortage is
// reported and the document is saved, but not fit for posting.
#include <string>

namespace morvantis::forms {
class DocumentForm;
}

namespace morvantis::documents {

struct TradeKind;

inline constexpr const char* kPostedNoSaveMessage = "该单据已入帐,不能修改！";
inline constexpr const char* kPostedNoDeleteMessage = "该单据已入帐,不能删除！";
inline constexpr const char* kChooseDepartmentMessage = "请选择部门";
inline constexpr const char* kSavedMessage = "保存成功!";
inline constexpr const char* kReturnType = "退货单";
inline constexpr const char* kStockOutType = "出仓单";
inline constexpr const char* kNormalSale = "正常出库";

enum class SaveOutcome {
    Refused,      // nothing was written (a message said why)
    Saved,        // stored
    SavedShort,   // stored, with missing or insufficient stock reported (stock-out)
};

// Runs the kind's save on the window's document. Messages are shown as the
// save goes; "保存成功!" ends a stored save. Also sets `save_succeeded` for
// the stock documents: true after a save without stock problems.
SaveOutcome save_trade_document(const TradeKind& trade, forms::DocumentForm& form);

// The minimum sale price of a department for a goods record's four floors:
// a department containing "零售" takes sj1, "分销部" sj2, "工程部" sj3,
// "家装部" sj4; any other has none.
const char* floor_price_column(const std::string& department);

}  // namespace morvantis::documents
