#pragma once
// The save of an expense or income document (报销单, 其它收入, 应付往来费用,
// 应收往来费用), without its window. One transaction, joining the caller's,
// on the context's connection:
//   1. a document whose stored voucher state (PZZT) is 已转入 and whose own
//      voucher is posted or closed is refused (ExpenseSaveRefused naming the
//      voucher) before anything is written; the voucher tables are locked
//      from that test on;
//   2. the lines whose account code is stored without its name take the
//      chart's name for it (forms::name_lines_from_codes);
//   3. on the expense claim: the header fields copied into the stored lines
//      (the date by which the limit sums among them), then each line with an
//      account cut by its account's excess over the monthly limit
//      (ledger::check_account_month_limit), in line order, so the month's
//      total of the account equals the limit; a line may go negative;
//   4. the header totals from the stored lines (zje among them);
//   5. the voucher drop: a stored PZZT of 已转入 deletes the document's
//      voucher; the header's 凭证状态 reads 未转入 after every save;
//   6. the header record (the names of its codes typed without their lookup
//      filled) and the header fields copied into the lines.
// Nothing is asked or shown here: the limit notices are handed back for the
// window to tell before "保存成功!".
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/date_text.h"
#include "forms/records/document_header.h"
#include "forms/records/header_values.h"
#include "rules/rule_outcome.h"

namespace morvantis::db {
class Connection;
}
namespace morvantis::kinds {
struct DocumentKind;
}

namespace morvantis::finance {

// Why nothing was saved (or deleted, or turned into a voucher).
class ExpenseSaveRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The refusal to change an expense document whose voucher is booked: the
// document framework's (forms::booked_document_voucher_refusal).
inline std::string booked_expense_voucher_refusal(const std::string& voucher_number, const std::string& state) {
    return forms::booked_document_voucher_refusal(voucher_number, state);
}

// The refusal when document `number` of `kind` (an expense kind) has its
// own voucher posted or closed; nullopt when it may change. Reads only.
std::optional<std::string> expense_document_locked(db::Connection& connection, const kinds::DocumentKind& kind,
                                                   const std::string& number);

struct ExpenseSaveResult {
    rules::RuleOutcome changes;               // what the header formulas reported
    std::vector<std::string> limit_notices;   // one per line cut, in line order
};

// Stores document `number` of `kind` (an expense kind) from `header` (the
// header as the window shows it; it ends as the window is to show it);
// `claim_date` is the header's date (the working date without one) and
// `lines_shown` whether the window shows any line. Throws
// ExpenseSaveRefused, rules::HeaderTotalsRefused or db::DbError with
// nothing stored.
ExpenseSaveResult store_expense_document(const rules::RuleContext& context, const kinds::DocumentKind& kind,
                                         forms::HeaderValues& header, bool lines_shown, const std::string& number,
                                         CivilDate claim_date);

}  // namespace morvantis::finance
