#pragma once
// The documents a business close would take away unfinished: those of the
// table groups it clears (period_rollover.h) whose work in the current set
// is not done. After the close they are only in its backup, which the
// archive history opens read-only: what was not posted never reaches the
// stock and what has no voucher never reaches the ledger.
//
// Unfinished is, by what the document kind does (kinds/document_kinds.h):
//   - a kind that posts: not posted (kinds/posting_state.h); its posting
//     makes its vouchers, so a posted document has them;
//   - a kind whose voucher is made by its own command (产生凭证): its voucher
//     mark not "made" (kinds/voucher_facet.h);
//   - a register a summary voucher sums (payments, receipts): a row no
//     stored summary voucher holds (ledger's cover columns,
//     summary_replace_rows.h): none summed it, or the voucher it records was
//     deleted by hand since (a run sums it again);
//   - the summary voucher itself while it is not closed (已结转) and holds
//     rows the close takes: it stays after the close, but carries their
//     amounts alone, and no run may replace it before it is closed; named,
//     so that the clerk can review, post and close it first.
// Orders and the other kinds that neither post nor make a voucher are never
// unfinished.
//
// The close windows ask about them before the close; the close, under its
// writers' lockout, refuses when it finds one the operator was not asked
// about (unfinished_beyond_agreed). Reads only; nothing is asked or shown.
#include <optional>
#include <string>
#include <vector>

namespace morvantis::db {
class Connection;
}
namespace morvantis::periodclose {

// The unfinished documents of one kind (or register).
struct UnfinishedDocuments {
    std::string name;                  // as the clerk knows it: "进仓单", "付款单"
    std::string table;                 // its header table, or the register
    bool unposted = false;             // counted while not posted
    bool without_voucher = false;      // counted while its voucher is not made
    std::vector<std::string> numbers;  // each one's number (`dh`, trimmed; "" without one), by number
    // The summary vouchers (their numbers in `numbers`) not closed that
    // hold rows of the table, in place of documents.
    bool voucher_not_closed = false;

    std::size_t count() const { return numbers.size(); }
    bool operator==(const UnfinishedDocuments&) const = default;
};

// The kinds and registers of the groups the close clears that hold
// unfinished documents, in the order of their `backuptable` rows, one
// query each; after a register's rows, the summary vouchers not closed that
// hold its rows.
std::vector<UnfinishedDocuments> unfinished_documents(db::Connection& account);

inline constexpr const char* kUnfinishedAppearedMessage =
    "确认之后又有单据未入帐或未产生凭证，期末结转没有进行，请重新结转。";

// kUnfinishedAppearedMessage when the account set now holds an unfinished
// document that `agreed` (what the operator was shown) does not; nullopt
// when every one of them was in it (some may have been finished since).
std::optional<std::string> unfinished_beyond_agreed(db::Connection& account,
                                                    const std::vector<UnfinishedDocuments>& agreed);

}  // namespace morvantis::periodclose
