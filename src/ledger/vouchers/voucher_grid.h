#pragma once
// The lines of the voucher windows as text, twelve cells a line: what the
// line editor fills and the save reads. The account's name shows in column
// 1 while its code travels in column 11, which is never shown; column 0
// holds the stored line's ID.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace morvantis::ledger {

enum VoucherColumn : int {
    kLineIdColumn = 0,
    kAccountNameColumn = 1,
    kSummaryColumn = 2,
    kSideColumn = 3,  // "J" debit, "D" credit; empty on a loaded line
    kCurrencyAmountColumn = 4,
    kDebitColumn = 5,
    kCreditColumn = 6,
    kQuantityColumn = 7,
    kPriceColumn = 8,
    kCurrencyColumn = 9,
    kRateColumn = 10,
    kAccountCodeColumn = 11,
};
inline constexpr int kVoucherColumnCount = 12;

using VoucherGridLine = std::array<std::string, kVoucherColumnCount>;

// The four layouts under "凭证格式:".
enum class VoucherLayout {
    Amount,                  // "金额"
    CurrencyAmount,          // "外币/金额"
    QuantityAmount,          // "数量/金额"
    CurrencyQuantityAmount,  // "外币/数量/金额"
};

// The layouts with the currency frame: their lines carry their own currency
// and rate; the others are stored in "RMB" at rate 1.
inline bool shows_currency(VoucherLayout layout) {
    return layout == VoucherLayout::CurrencyAmount || layout == VoucherLayout::CurrencyQuantityAmount;
}

// The twelve column widths of a layout, in twips; a column of width 0 is not
// shown (the line ID, currency, rate and account code never are).
using VoucherColumnWidths = std::array<int, kVoucherColumnCount>;
inline VoucherColumnWidths voucher_column_widths(VoucherLayout layout) {
    switch (layout) {
    case VoucherLayout::Amount: return {0, 2800, 3600, 0, 0, 2400, 2400, 0, 0, 0, 0, 0};
    case VoucherLayout::CurrencyAmount: return {0, 1500, 2700, 1000, 2000, 2000, 2000, 0, 0, 0, 0, 0};
    case VoucherLayout::QuantityAmount: return {0, 1200, 2600, 1000, 0, 2000, 2000, 1200, 1200, 0, 0, 0};
    case VoucherLayout::CurrencyQuantityAmount: break;
    }
    return {0, 1400, 2400, 900, 1550, 1550, 1550, 1100, 1310, 0, 0, 0};
}

// The account a line names: its code and its name ("" when it has none).
struct LineAccount {
    std::string code;
    std::string name;
};

// The chart of accounts as the voucher services read it: the account of a
// code (trimmed), nullopt when there is none. The window passes the chart's
// own lookup; the vouchers stay below the accounts.
using AccountLookup = std::function<std::optional<LineAccount>(std::string_view code)>;

}  // namespace morvantis::ledger
