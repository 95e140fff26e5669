#pragma once
// What the voucher windows read to show a voucher, besides the voucher
// store's own reading: the currencies and voucher types their lists offer,
// the neighbouring voucher numbers for paging, and a stored voucher as the
// texts of the window's boxes and grid. Each window works on the vouchers
// in its own states (the entry window on the unreviewed and rejected ones,
// the review window on those in review); a voucher in another state is not
// there for it. Nothing here writes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/vouchers/voucher_grid.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::ledger {

using VoucherStates = std::vector<std::string_view>;

// A currency of the frame's list with its rate as the rate box shows it.
struct CurrencyChoice {
    std::string name;
    std::string rate;
};

// "RMB" at "1" first, then every currency of `hbzd` that has a name, its
// rate "1" when it has none or 0.
std::vector<CurrencyChoice> currency_choices(db::Connection& connection);

// The names of `pzlb`; a single blank entry when it holds none.
std::vector<std::string> voucher_type_choices(db::Connection& connection);

// The nearest voucher number below (above) `number`, trimmed, among the
// vouchers in `states`, compared as text; nullopt when there is none.
std::optional<std::string> previous_voucher_number(db::Connection& connection, std::string_view number,
                                                   const VoucherStates& states);
std::optional<std::string> next_voucher_number(db::Connection& connection, std::string_view number,
                                               const VoucherStates& states);

// A stored voucher as the window's boxes show it.
struct ShownVoucher {
    std::string id;           // the header row's ID
    std::string number;       // as stored
    std::string date;         // "yyyy-mm-dd"; empty when it has none
    std::string type;
    std::string attachments;
    std::string poster;
    std::string reviewer;
    std::string maker;
    std::string debit_total;   // "0.00"
    std::string credit_total;  // "0.00"
    std::string state;
    // One grid line each: debit and credit in "0.0000", currency amount,
    // quantity and price in "0.00", a missing one "0"; a missing rate "1";
    // the side column empty.
    std::vector<VoucherGridLine> lines;
};

// The voucher of `number` (trimmed) when it is stored in one of `states`.
std::optional<ShownVoucher> shown_voucher(db::Connection& connection, std::string_view number,
                                          const VoucherStates& states);

}  // namespace morvantis::ledger
