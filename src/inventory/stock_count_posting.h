#pragma once
// The posting of the count sheet `pdb`: every row that is not "已入帐" at
// once. The counted sums of each warehouse and goods pair become the book
// stock of its balance row (`spdamx`) through the balance rules
// (stock_balance.h: take_count), the difference from the book is booked as
// a receipt (surplus) or an issue (loss) of the period, a pair without a
// balance row gets one (texts from the goods master, its whole counted stock
// a receipt), and `flag` is "1" on exactly the pairs of this posting.
//
// Each count row gets a stock-ledger row of kind "盘点表" (ID order): its
// own counted quantity, unit cost and amount, and as running balance the
// counted stock of its pair so far in this posting (quantity and amount
// summed, unit cost their quotient), so the last row of a pair carries the
// pair's new balance and a replay of the ledger ends on it.
//
// Each processed row is marked "已入帐" and gets the book it was compared
// against and the difference it made: the first row of a pair (by ID) the
// book quantity, unit cost and amount found and its counted figures minus
// them, each later row of the pair a book of 0 and its counted figures as
// difference. So `ykje` summed over a posting is the change of the stock
// amount it booked, which the summary voucher P001 carries to the ledger.
//
// One transaction: the balance table is locked first, the rows are read
// under the lock (a second client's post finds them posted), and the
// balances, ledger rows and rows' states change together or not at all.
// Rows entered meanwhile stay unposted.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "common/decimal.h"
#include "stock/ledger_movements.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::inventory {

inline constexpr const char* kStockCountTable = "pdb";
inline constexpr const char* kNothingToPostMessage = "无数据入帐。";
inline constexpr const char* kCountPostedMessage = "数据入帐完成。";
inline constexpr const char* kPostedRowMessage = "该单据已入帐,不能修改！";

// Nothing to post: no row is unposted. Nothing was written.
class NothingToPost : public std::runtime_error {
public:
    NothingToPost() : std::runtime_error(kNothingToPostMessage) {}
};

struct StockCountPostResult {
    int rows = 0;       // count rows posted
    int pairs = 0;      // warehouse and goods pairs set
    int new_pairs = 0;  // of them, given a new balance row
    Decimal change;     // the change of the stock amount, the sum of their `ykje`
};

// Called with the goods model of each pair before it is set (progress).
using CountProgress = std::function<void(const std::string& goods)>;

// Throws NothingToPost, or db::DbError (everything as it was).
StockCountPostResult post_stock_count(db::Connection& connection, const CountProgress& progress = {});

// Whether the count row `id` is posted (false when there is no such row).
bool stock_count_row_posted(db::Connection& connection, std::int64_t id);

}  // namespace morvantis::inventory
