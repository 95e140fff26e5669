#pragma once
// The stock check of a document's lines against the stock balance, shared
// by the save of a kind that checks stock (lines against the header
// warehouse) and the batch re-post (each line against its own warehouse).
//
// Each need is compared with the whole balance of its warehouse and goods
// model on its own: two lines of one goods item are not added up.
#include <optional>
#include <string>
#include <vector>

#include "common/decimal.h"

namespace morvantis::db {
class Connection;
struct ResultSet;
}
namespace morvantis::kinds {
struct DocumentKind;
}

namespace morvantis::stock {

struct StockNeed {
    std::string warehouse;
    std::string goods;
    Decimal quantity;
};

// One message per need that fails, in the order of the needs:
// "型号：" + goods + "在仓库:" + warehouse + " 没有进销记录！" when the
// warehouse has no balance row of the goods, "库存不足！型号：" + the
// balance row's model + "的库存为：" + its quantity ("0.00") when the
// quantity is below the need. Warehouse and goods are trimmed. An empty
// result means every line is covered.
std::vector<std::string> check_stock(db::Connection& connection, const std::vector<StockNeed>& needs);
// The same, one entry per need in their order: its message, or nullopt when
// the need is covered.
// With `stored`, the stored balances of every need as a BalanceBook::
// stored_rows_of select (unlocked) read them, instead of a read of its own.
std::vector<std::optional<std::string>> stock_shortfalls(db::Connection& connection,
                                                         const std::vector<StockNeed>& needs,
                                                         const db::ResultSet* stored = nullptr);

// The needs of the stored lines of document `number` of `kind`, in line
// order: each line's goods model and quantity (0 when empty) with the
// line's own warehouse, or with `warehouse` for every line when given.
std::vector<StockNeed> line_stock_needs(db::Connection& connection, const kinds::DocumentKind& kind,
                                        const std::string& number,
                                        const std::optional<std::string>& warehouse = std::nullopt);

}  // namespace morvantis::stock
