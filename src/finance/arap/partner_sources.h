#pragma once
// What a supplier's payable and a customer's receivable are made of, one
// description per side, read by the balance rebuild and by the partner
// detail alike, so that a partner's detail ends on the balance its statistic
// row shows.
//
// A balance is the opening amount, plus the posted stock documents of the
// normal form (the stock-in of a supplier, the stock-out of a customer) and
// the current-account expenses, less what was paid or received on those
// documents and on their returns, the returns themselves, and the payments
// or receipts of the settling and the offsetting kinds. A payment or receipt
// of any other kind (冲返利, which the rebates settle; for a customer also
// 现金冲欠款) moves no balance.
#include <array>
#include <string>
#include <string_view>

namespace morvantis::finance::arap {

enum class PartnerSide { Supplier, Customer };

struct PartnerSources {
    PartnerSide side;
    // The partner code and name columns of every source table.
    std::string_view code;
    std::string_view name;

    std::string_view opening_table;  // one or more rows per partner: code, name, `je`
    std::string_view stock_table;    // document headers: `dh`, `zje`, `fkje`, `jhxs`, `djlx`, `rzzt`
    std::string_view stock_form;     // `jhxs` of the documents that count
    std::string_view stock_type;     // `djlx` of a delivery
    std::string_view return_type;    // `djlx` of a return (its `zje` is negative)
    std::string_view money_table;    // payments or receipts: `dh`, `je`, `jsfs`
    std::array<std::string_view, 4> settling_kinds;
    std::array<std::string_view, 3> offsetting_kinds;
    std::string_view expense_table;  // current-account expense headers: `dh`, `zje`

    std::string_view statistic_table;        // one row per partner
    std::string_view statistic_name_column;  // the name column as the statistic spells it
    std::string_view detail_table;           // one partner's running balance
    std::string_view opening_label;          // `dh` of a detail's opening row
    std::string_view detail_title;           // the detail window's title, before the code
};

const PartnerSources& partner_sources(PartnerSide side);

// The kinds of payment or receipt that move the balance, settling first.
std::array<std::string_view, 7> counted_money_kinds(const PartnerSources& sources);
// Whether a stored kind is one of the settling kinds (else, if counted, offsetting).
bool is_settling_kind(const PartnerSources& sources, std::string_view kind);

// Whether a stored kind or type text is `wanted` (trailing blanks aside, as
// the database compares it).
bool same_kind(std::string_view stored, std::string_view wanted);

}  // namespace morvantis::finance::arap
