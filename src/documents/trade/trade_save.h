#pragma once
// The save of a trade document, without its window: the sale checks of the
// stored lines, then in one transaction the lines rewritten as the kind
// requires (the issue costs it keeps cleared, a return's quantities made
// negative and its amounts recomputed, blank lines removed), the header
// totals from the stored lines, the header record and the header fields
// copied into the lines. The values the save depends on come in as values,
// so that a batch job or a close can save a document as its window does;
// the window's questions and messages around it are trade_save_actions.h.
#include <optional>
#include <string>
#include <vector>

#include "documents/document_messages.h"
#include "forms/records/header_values.h"
#include "documents/save_outcome.h"
#include "platform/db/connection.h"
namespace morvantis::kinds {
struct DocumentKind;
}
namespace morvantis::rules {
struct RuleContext;
struct RuleOutcome;
}
namespace morvantis::documents {

inline constexpr const char* kChooseDepartmentMessage = "请选择部门";

// The header table columns of the trade kinds' values beside the number
// (every trade kind's header names them alike).
inline constexpr const char* kTradeTypeColumn = "djlx";
inline constexpr const char* kTradeDepartmentColumn = "bm";
inline constexpr const char* kTradeSaleFormColumn = "jhxs";
inline constexpr const char* kTradeWarehouseColumn = "ck";

// The header values the save depends on, trimmed.
struct TradeHeaderValues {
    std::string number;      // 单号, dh
    std::string type;        // 单据类型, djlx
    std::string department;  // the selling department, bm
    std::string sale_form;   // 销货形式, jhxs
    std::string warehouse;   // 仓库, ck
};

// The minimum sale price of a department for a goods record's four floors:
// a department containing "零售" takes sj1, "分销部" sj2, "工程部" sj3,
// "家装部" sj4; any other has none.
const char* floor_price_column(const std::string& department);

// The sale checks of the stored lines, read before anything is written:
// on a normal document (the stock facet's normal type) of a kind that
// checks sale prices, a normal sale refuses a price below the department's
// floor; of a kind that checks stock, every line is held against the stock
// of the header's warehouse. The messages come in the order the lines gave
// them, a refusal last.
struct SaleCheck {
    std::vector<std::string> messages;
    bool refused = false;         // a price below the floor: nothing may be saved
    bool short_of_stock = false;  // a line lacks stock: saved, but not fit for posting
};
SaleCheck check_sale_lines(db::Connection& connection, const kinds::DocumentKind& kind,
                           const TradeHeaderValues& values);
// The selects check_sale_lines runs first (the stored lines; on the server
// with the goods' floors and the balances, together), for a caller that
// asks for their rows ahead (db::Connection::prefetch); none when it runs
// none.
std::vector<db::Connection::BatchStatement> sale_check_reads(db::Connection& connection,
                                                             const kinds::DocumentKind& kind,
                                                             const TradeHeaderValues& values);

// Stores the document `values.number` in one transaction (joining the
// caller's) on the context's connection: the lines as the kind requires,
// the header totals computed into `header` (the header as the window shows
// it; `lines_shown` whether it shows any line) from the stored lines, then
// the header record written from `header` and copied into the lines.
// `header` ends as the window is to show it; returns what the header
// formulas reported on the way. Throws rules::HeaderTotalsRefused when the
// totals cannot be computed and db::DbError when the database refuses a
// write; nothing is stored then (the transaction rolls back).
rules::RuleOutcome store_trade_document(const rules::RuleContext& context, const kinds::DocumentKind& kind,
                                        forms::HeaderValues& header, bool lines_shown,
                                        const TradeHeaderValues& values);

}  // namespace morvantis::documents
