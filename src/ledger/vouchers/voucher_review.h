#pragma once
// The review of vouchers, without the window.
//
// One voucher steps on from the state the window shows, under a click on its
// state label: "未审核" to "审核通过" and "审核通过" to "审核未通过", both
// recording the reviewer, and "审核未通过" back to "未审核" with the reviewer
// emptied. The step acts on the voucher the window loaded, by the number it
// is stored under, and only while the stored state is the one shown: another
// stored state (someone moved it meanwhile, a posted or closed voucher
// included), a voucher that is gone or none loaded changes nothing, and the
// window reloads. Approve all and unapprove all move every voucher in review
// at once. A voucher whose register rows were deleted or changed since it
// was made (out of date, voucher_store.h) is not approved, alone or with
// all: VoucherOutOfDate names it and says to make it again (产生凭证), and
// nothing moves. Each is one transaction under the voucher lock; nothing
// here asks or shows anything. A list of vouchers shows such a voucher so
// before anyone tries: its state column carries the note below.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/connection.h"

namespace morvantis::ledger {

inline constexpr const char* kApprovedAllMessage = "审核完毕";
inline constexpr const char* kUnapprovedAllMessage = "反审核完毕";

// What a voucher out of date shows beside its state: the note, in a list in
// brackets after the state word, in the review window with the advice.
inline constexpr const char* kOutOfDateNote = "单据已删除或修改";
inline constexpr const char* kOutOfDateAdvice = "请重新产生凭证";
// The state a list of vouchers shows: the stored word, and for a voucher out
// of date the word with the note in brackets ("未审核(单据已删除或修改)").
// As a select expression over jzpz1, its one parameter appended to
// `params`, so that the list reads it in its own query; the stored word
// alone on a set whose headers keep no such mark.
std::string listed_state_select(db::Connection& connection, db::Params& params);

// Where a click on the label leads from `shown`, and the reviewer it
// records ("" empties the column); nullopt for a state out of review.
struct ReviewStep {
    std::string state;
    std::string reviewer;

    bool operator==(const ReviewStep&) const = default;
};
std::optional<ReviewStep> review_step(std::string_view shown, const std::string& reviewer);

// Steps the voucher stored under `stored_number` on from `shown` (the
// label). Returns the step taken, or nullopt when nothing changed: no
// voucher loaded (an empty number), a shown state out of review, or a
// stored voucher that is gone or no longer in the shown state. Throws
// VoucherOutOfDate for the step to "审核通过" of a voucher out of date.
std::optional<ReviewStep> review_voucher(db::Connection& connection, std::string_view stored_number,
                                         std::string_view shown, const std::string& reviewer);

// Every voucher in review to "审核通过" with `reviewer` recorded; returns
// the number of vouchers moved. Throws VoucherOutOfDate, moving none, while
// one of them is out of date.
std::int64_t approve_all_vouchers(db::Connection& connection, const std::string& reviewer);
// Every voucher in review to "未审核" with the reviewer emptied.
std::int64_t unapprove_all_vouchers(db::Connection& connection);

}  // namespace morvantis::ledger
