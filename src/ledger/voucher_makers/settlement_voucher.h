#pragma once
// The settlement summary voucher of a register (payments fkd, receipts skd):
// the register's rows grouped by settlement kind `jsfs`, account `ccode` and
// second account `skkm` in one query, each group's summed `je` (as `fkje`)
// turned into a debit and a credit line per voucher template row of the
// register's kind and the group's kind, "#" accounts read from the group and
// trimmed. Numbered by the prefix and "001" ("F001", "S001"), dated with the
// working date, "未审核", of the type of the last template row; both totals
// the sum of the lines' amounts.
//
// The register's rows are the summed rows of the summary replace step
// (summary_replace.h, summary_replace_rows.h): a stored voucher of the number
// is replaced after Yes while unposted, refused while posted, and a closed
// one replaced only by the rows it does not cover (`pzh`, `pzjz` on the
// register's rows; every row counts, a register keeps no posting state). The
// question is asked through `ask` before the transaction (call this outside
// a transaction); the run is one transaction under the voucher lock. The
// caller shows the returned message.
#include <string>

#include "common/date_text.h"
#include "ledger/voucher_makers/generated_voucher.h"
#include "ledger/voucher_makers/summary_replace_rows.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::ledger {

// Shown when a register holds no row to sum.
inline constexpr const char* kNoSettlementDataMessage = "无数据转入记帐凭证？";

struct SettlementVoucherRequest {
    std::string table;          // "fkd", "skd"
    std::string form_name;      // the template kind: "付款单", "收款单"
    std::string category;       // named in the closing message only (empty)
    std::string summary;        // written to every line's j2
    std::string number_prefix;  // "F", "S"
    CivilDate work_date;        // the date of the header and of every line
    std::string maker;          // the operator, written to j6
};

// The register's rows as its summary voucher sums them (the amount `je`,
// the groups' columns as its line columns): what the register's list
// guards its writes with (summed_rows_guard).
SummedRows settlement_rows(const std::string& table);

// Made, Kept (No to the question) or Refused with nothing written: no row
// left to sum (kNoSettlementDataMessage), no template for a group's kind
// (every such kind named), a template without an amount column or naming a
// column the group lacks, a working date that is no date, a stored voucher
// posted to the ledger or, not closed, holding rows a business close took
// away, one that changed while the question was open, or rows that changed
// meanwhile. Database failures throw db::DbError.
MakeResult make_voucher_from_settlements(db::Connection& connection, const SettlementVoucherRequest& request,
                                         const ReplaceQuestion& ask);

}  // namespace morvantis::ledger
