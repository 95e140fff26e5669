#include "ledger/vouchers/voucher_review.h"

#include <vector>

#include "common/text.h"
#include "ledger/vouchers/voucher_store.h"

namespace morvantis::ledger {

namespace {

const std::vector<std::string_view> kInReview{kUnreviewed, kApproved, kRejected};

StateStamp reviewer_stamp(const std::string& name) { return {StateStamp::Role::Reviewer, name}; }

}  // namespace

std::optional<ReviewStep> review_step(std::string_view shown, const std::string& reviewer) {
    const std::string state = trim(shown);
    if (state == kUnreviewed) return ReviewStep{std::string(kApproved), reviewer};
    if (state == kApproved) return ReviewStep{std::string(kRejected), reviewer};
    if (state == kRejected) return ReviewStep{std::string(kUnreviewed), ""};
    return std::nullopt;
}

std::optional<ReviewStep> review_voucher(db::Connection& connection, std::string_view stored_number,
                                         std::string_view shown, const std::string& reviewer) {
    auto step = review_step(shown, reviewer);
    if (!step || trim(stored_number).empty()) return std::nullopt;
    try {
        // The store moves it only from the shown state, under its lock.
        set_voucher_state(connection, stored_number, trim(shown), step->state, reviewer_stamp(step->reviewer));
    } catch (const VoucherError&) {
        return std::nullopt;
    }
    return step;
}

std::int64_t approve_all_vouchers(db::Connection& connection, const std::string& reviewer) {
    return move_voucher_states(connection, kInReview, kApproved, reviewer_stamp(reviewer));
}

std::int64_t unapprove_all_vouchers(db::Connection& connection) {
    return move_voucher_states(connection, kInReview, kUnreviewed, reviewer_stamp(""));
}

}  // namespace morvantis::ledger
