#pragma once
// The summary voucher P001 of the count sheet: the net surplus or loss of
// the posted count rows that no closed P001 covers (the sum of their
// `ykje`, which the posting wrote from the change it booked; a closed
// P001's amounts are in the balances already). The checks run first and
// refuse with nothing written; the window then asks whether to make it and
// hands the request and the rows to ledger::make_stock_count_voucher, which
// replaces an unposted or closed P001 after its own question, refuses one
// posted to the ledger and records P001 on the rows it summed.
#include <optional>
#include <string>

#include "common/date_text.h"
#include "ledger/voucher_makers/summary_voucher.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::inventory {

inline constexpr const char* kUnpostedCountMessage = "存在未入帐的盘点记录";
inline constexpr const char* kNoVoucherDataMessage = "无数据转入记帐凭证";
inline constexpr const char* kMakeCountVoucherQuestion = "请确认是否把本单转入记帐凭证？";
inline constexpr const char* kStockCountVoucherKind = "库存盘点";
inline constexpr const char* kSurplusCase = "盘盈";
inline constexpr const char* kLossCase = "盘亏";
inline constexpr const char* kStockCountVoucherPrefix = "P";

// The rows P001 sums: the posted rows of `pdb` by their `ykje`.
ledger::SummedRows stock_count_rows();

struct StockCountVoucherPlan {
    // Why no voucher can be made: unposted rows whose differences do not
    // cancel out (kUnpostedCountMessage), or no uncovered posted difference
    // (kNoVoucherDataMessage). Empty: `request` and `rows` are ready.
    std::string refusal;
    // A surplus under 盘盈, a loss under 盘亏 with its amount made positive.
    ledger::SummaryVoucherRequest request;
    // The rows summed, with their signed total, for the maker's check.
    ledger::SummedRows rows;
};

// Reads the sheet; throws db::DbError.
StockCountVoucherPlan plan_stock_count_voucher(db::Connection& connection, const CivilDate& work_date,
                                               const std::string& maker);

}  // namespace morvantis::inventory
