#pragma once
// Posting vouchers to the ledger and taking them back, without the window.
// Posting moves every approved voucher, header and lines, to "已登帐" and
// records the poster; unposting moves every posted voucher back to
// "审核通过" and empties the poster. Headers and lines are each selected by
// their own state. Closed vouchers are never touched. An approved voucher
// whose register rows were deleted or changed since it was made (out of
// date, voucher_store.h) refuses the posting: VoucherOutOfDate names it and
// says to make it again (产生凭证), and nothing is posted. Each is one
// transaction under the voucher lock; the window asks its question first.
#include <cstdint>
#include <string>
#include <vector>

namespace morvantis::db {
class Connection;
}

namespace morvantis::ledger {

inline constexpr const char* kPostQuestion = "确定要登帐吗？";
inline constexpr const char* kUnpostQuestion = "确定要反登帐吗？";

// The numbers of the approved vouchers, which posting will post, in order.
std::vector<std::string> approved_voucher_numbers(db::Connection& connection);

// Returns the number of vouchers moved.
std::int64_t post_vouchers(db::Connection& connection, const std::string& poster);
std::int64_t unpost_vouchers(db::Connection& connection);

}  // namespace morvantis::ledger
