#pragma once
// The replace step every summary voucher shares (cost adjustments CB001,
// salaries G001, the stock count P001, payments F001, receipts S001): one
// number that every run reuses, and the rule for what is stored under it.
//
// A stored voucher of the number is replaced after Yes to the replace
// question when it is unposted (in review) or closed (its amounts are rolled
// into the balances already: the rows it covers keep it, see
// summary_replace_rows.h); one posted to the ledger refuses the run, naming
// it, since replacing it would leave its amounts in the balances and count
// them twice: it must be unposted first. A stored voucher that holds amounts
// of rows a business close took away (voucher_store.h) refuses every run
// until it is closed, naming what is left to do (review, post, close):
// replaced earlier, those amounts would be in no voucher.
//
// The voucher is drafted and the question asked before the transaction
// begins (call this outside a transaction), so no lock is held while the
// operator answers. Then, in one transaction under the voucher lock: a
// voucher of the number that changed in between refuses the run, the draft
// is made again and must be what the operator agreed to (the summed rows
// changed meanwhile refuse the run), the summed rows are covered, the old
// voucher is deleted and the new one written. Database failures throw
// db::DbError and leave everything as it was.
#include <functional>
#include <optional>
#include <string>

#include "common/date_text.h"
#include "ledger/voucher_makers/generated_voucher.h"
#include "ledger/voucher_makers/summary_replace_rows.h"
#include "ledger/vouchers/voucher.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::ledger {

// ",不能转入记帐凭证！": how a maker's refusals end.
inline constexpr const char* kCannotMakeVoucher = ",不能转入记帐凭证！";

// A summary voucher put together from what is stored now, or why it cannot
// be (nothing is written then).
struct SummaryDraft {
    std::optional<Voucher> voucher;
    std::string refusal;

    static SummaryDraft refused(std::string why) { return {std::nullopt, std::move(why)}; }
};

// Drafts the voucher; `replacing_closed` tells whether the stored voucher of
// the number is closed, so that the rows it covers are left out. Reads only.
using DraftSummary = std::function<SummaryDraft(db::Connection&, bool replacing_closed)>;

struct SummaryRun {
    std::string number;            // "CB001": summary_voucher_number(prefix)
    DraftSummary draft;            // called before the question and again under the lock
    const SummedRows* rows = nullptr;  // the rows it covers; none for an amount alone
    std::string made_message;      // returned with a Made result
};

// Made, Kept (No to the question) or Refused: a number that breaks the
// number rules, a stored voucher not closed that holds amounts of rows a
// business close took away, the draft's refusal, a stored voucher posted to
// the ledger, one that changed while the question was open, or a draft that
// is no longer the same under the lock.
MakeResult replace_summary_voucher(db::Connection& connection, const SummaryRun& run, const ReplaceQuestion& ask);

// A summary voucher with its header and no lines yet: the number, the
// working date, one attachment, the maker, "未审核"; the maker adds the
// lines, the type and the totals. Refused when the working date is no date.
SummaryDraft summary_voucher_draft(const std::string& number, const CivilDate& work_date, const std::string& maker);

}  // namespace morvantis::ledger
