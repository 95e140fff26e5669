#pragma once
// The five states of a voucher. Header and lines of one voucher always carry
// the same word in their `flag`; every move updates both tables.
#include <string_view>

namespace morvantis::ledger {

inline constexpr std::string_view kUnreviewed = "未审核";   // new, or saved again by hand
inline constexpr std::string_view kApproved = "审核通过";
inline constexpr std::string_view kRejected = "审核未通过";
inline constexpr std::string_view kPosted = "已登帐";       // in the ledger
inline constexpr std::string_view kClosed = "已结转";       // rolled into the balances; final

// True for one of the five words.
inline bool is_voucher_state(std::string_view word) {
    return word == kUnreviewed || word == kApproved || word == kRejected || word == kPosted || word == kClosed;
}

// The states the entry window edits: saving and deleting touch a voucher
// only while it is in one of them.
inline bool is_editable_state(std::string_view word) { return word == kUnreviewed || word == kRejected; }

// In review: not yet posted. The review moves a voucher only among these.
inline bool is_review_state(std::string_view word) {
    return word == kUnreviewed || word == kApproved || word == kRejected;
}

// Posted or closed: the voucher is in the books, and nothing may delete or
// regenerate it short of unposting it first.
inline bool is_booked_state(std::string_view word) { return word == kPosted || word == kClosed; }

}  // namespace morvantis::ledger
