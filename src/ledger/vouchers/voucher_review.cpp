/*
 * Steps vouchers through the review states on top of the store's state updates. A single step is
 * worked out from the shown word alone, then tested and written in one transaction, with the
 * voucher lock taken before the out-of-date test so that the mark cannot change before the move.
 * The bulk moves hand the store a list of source states instead of voucher numbers.
 */
#include "ledger/vouchers/voucher_review.h"

#include <vector>

#include "common/text.h"
#include "ledger/vouchers/voucher_store.h"
#include "platform/db/connection.h"

namespace morvantis::ledger {

namespace {

// Source states of both bulk moves. Approved is among them, so approving all also records the new
// reviewer on vouchers that were approved before.
const std::vector<std::string_view> kInReview{kUnreviewed, kApproved, kRejected};
constexpr const char* kReviewAction = "审核";

StateStamp reviewer_stamp(const std::string& name) { return {StateStamp::Role::Reviewer, name}; }

// The header's mark of a voucher out of date, as the store keeps it.
constexpr const char* kOutOfDateMark = "djbd";

}  // namespace

std::optional<ReviewStep> review_step(std::string_view shown, const std::string& reviewer) {
    const std::string state = trim(shown);
    if (state == kUnreviewed) return ReviewStep{std::string(kApproved), reviewer};
    if (state == kApproved) return ReviewStep{std::string(kRejected), reviewer};
    if (state == kRejected) return ReviewStep{std::string(kUnreviewed), ""};
    return std::nullopt;
}

// The parameter goes to the end of params, so the caller must place this expression where its ? is
// the next mark after those already bound.
std::string listed_state_select(db::Connection& connection, db::Params& params) {
    auto headers = connection.shared_table_def("jzpz1");
    if (!headers || !headers->column(kOutOfDateMark)) return "flag";
    params.emplace_back("(" + std::string(kOutOfDateNote) + ")");
    return std::string("case when ") + kOutOfDateMark + " = 1 then flag || ? else flag end";
}

std::optional<ReviewStep> review_voucher(db::Connection& connection, std::string_view stored_number,
                                         std::string_view shown, const std::string& reviewer) {
    auto step = review_step(shown, reviewer);
    if (!step || trim(stored_number).empty()) return std::nullopt;
    db::Transaction transaction(connection);
    lock_voucher_tables(connection);
    // The test guards approval alone: an out-of-date voucher can still be rejected or set back to
    // unreviewed.
    if (step->state == kApproved && voucher_out_of_date(connection, stored_number))
        throw VoucherOutOfDate(out_of_date_refusal({trim(stored_number)}, kReviewAction));
    try {
        // The store moves it only from the shown state, under its lock.
        set_voucher_state(connection, stored_number, trim(shown), step->state, reviewer_stamp(step->reviewer));
    } catch (const VoucherError&) {
        transaction.commit();  // nothing written
        return std::nullopt;
    }
    transaction.commit();
    return step;
}

std::int64_t approve_all_vouchers(db::Connection& connection, const std::string& reviewer) {
    db::Transaction transaction(connection);
    lock_voucher_tables(connection);
    refuse_out_of_date_vouchers(connection, kInReview, kReviewAction);
    const std::int64_t moved = move_voucher_states(connection, kInReview, kApproved, reviewer_stamp(reviewer));
    transaction.commit();
    return moved;
}

// The store call locks and commits by itself, and nothing is approved here, so no out-of-date test
// is needed.
std::int64_t unapprove_all_vouchers(db::Connection& connection) {
    return move_voucher_states(connection, kInReview, kUnreviewed, reviewer_stamp(""));
}

}  // namespace morvantis::ledger
